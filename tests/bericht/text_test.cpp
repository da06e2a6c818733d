/*
 * Covers the small tools the reports stand on: matching lines against patterns, splitting and
 * decoding DOS text, dates, decimals, and tables as plain text or CSV. TextLines joins the survey,
 * the splitter and the decoder in the order they need, and the other helpers are called directly.
 */
#include <gtest/gtest.h>

#include "tables.h"
#include "text.h"

namespace {

TEST(TextTest, ScanMatchesWholeLines) {
    // A number may have more blanks before it than the pattern shows, and may be negative or wider
    // than its column. %s takes the rest of the line, even if empty, while text left over after
    // the pattern, as in (12) x, means no match.
    struct Case {
        const char *line, *pattern;
        bool match;
        std::vector<std::string> fields;
    } cases[] = {
        {"  A pro min:   144     Text:   UEBUNG.VMT", "  A pro min: %d     Text:   %s", true, {"144", "UEBUNG.VMT"}},
        {"  A pro min: 123456     Text:   ", "  A pro min: %d     Text:   %s", true, {"123456", ""}},
        {"Letzter Text: (-1234)", "Letzter Text: (%d)", true, {"-1234"}},
        {"Letzter Text: (12) x", "Letzter Text: (%d)", false, {}},
        {"Letzter Text: ()", "Letzter Text: (%d)", false, {}},
        {"  Abschreiben:     ja  Blockschreiben: nein",
         "  Abschreiben:   %w  Blockschreiben: %w",
         true,
         {"ja", "nein"}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> f;
        EXPECT_EQ(Scan(c.line, c.pattern, f), c.match) << c.line;
        if (c.match) {
            EXPECT_EQ(f, c.fields) << c.line;
        }
    }
}

// The lines of a DOS file read twice in pieces of the given size, as the
// report reads it: once for its encoding, once for its lines.
std::vector<std::string> TextLines(std::string_view data, size_t piece) {
    Utf8Survey survey;
    LineSplitter first([&](std::string_view line, bool) { survey.Line(line); });
    for (size_t at = 0; at < data.size(); at += piece) first.Feed(data.substr(at, piece));
    first.Finish();
    std::vector<std::string> out;
    // The decoder needs to know the encoding before its first line, and a single byte at the very
    // end can decide it; hence the complete first pass.
    DosLines lines(survey.Utf8(), [&](const std::string &text, const std::string &) { out.push_back(text); });
    LineSplitter second([&](std::string_view line, bool whole) { lines.Line(line, whole); });
    for (size_t at = 0; at < data.size(); at += piece) second.Feed(data.substr(at, piece));
    second.Finish();
    return out;
}

TEST(TextTest, LinesOfDosFilesInEitherEncodingWhereverThePiecesEnd) {
    // 0x1A ends the text, and what follows is dropped. A carriage return alone at the end makes no
    // line of its own. In pieces of one byte, the two bytes of a UTF-8 ä arrive separately.
    const struct {
        const char *data;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\x84\r\n\x1Anicht mehr", {"a", "bä"}},
        {"a\nbä", {"a", "bä"}},
        {"\r\n\nb\r", {"", "", "b"}},
        {"a\r\n\r", {"a"}},
        {"ä\n\x84", {"├ñ", "ä"}}, // one byte that is no UTF-8: all of it is code page 437
    };
    for (const auto &c : cases)
        for (size_t piece : {1, 2, 3, 64})
            EXPECT_EQ(TextLines(c.data, piece), c.lines) << c.data << " in pieces of " << piece;
}

TEST(TextTest, DatesAndNumbers) {
    Stamp s = 0;
    EXPECT_TRUE(ParseDate("29.02.2028", s));
    EXPECT_EQ(s, MakeStamp(2028, 2, 29, 0, 0, 0));
    EXPECT_TRUE(ParseDate("2026-12-01", s));
    EXPECT_EQ(ShowStamp(MakeStamp(2026, 12, 1, 8, 5, 9)), "01.12.2026 08:05");
    for (const char *bad : {"29.02.2026", "1.13.2026", "2026-12", "heute", "", "00.01.2026"})
        EXPECT_FALSE(ParseDate(bad, s)) << bad;
    // 1.25 is an exact tie and goes to the even digit, 1,2. The last case must not show a minus
    // sign before zero.
    EXPECT_EQ(Decimal(1.25, 1, ','), "1,2");
    EXPECT_EQ(Decimal(2.0 / 3, 1, '.'), "0.7");
    EXPECT_EQ(Decimal(-0.01, 1, ','), "0,0");
}

TEST(TextTest, TablesAlignByCharactersAndCsvQuotes) {
    Table t{{"Name", "Zahl"}, {false, true}, {{"Öz", "1"}, {"Paul", "12345"}}};
    // Öz is three bytes but two characters, and the padding goes by characters. The rule is 4 + 2
    // + 5 = 11 wide: both columns and the gap.
    EXPECT_EQ(ShowTable(t), "Name   Zahl\n"
                            "───────────\n"
                            "Öz        1\n"
                            "Paul  12345\n");
    Table c{{"Name", "Wert"}, {false, true}, {{"Weber; Paul", "1,5"}, {"\"Mia\"", "2"}}};
    // Quotes are needed for the separator in use and for quote marks, which are doubled; 1,5 stays
    // bare because the separator is a semicolon.
    EXPECT_EQ(CsvTable(c, ';'), "\xEF\xBB\xBFName;Wert\r\n\"Weber; Paul\";1,5\r\n\"\"\"Mia\"\"\";2\r\n");
}

} // namespace
