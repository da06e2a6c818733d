/*
 * Reads saved result files with ParseResults and checks the blocks, the problems reported with
 * their lines, and whether CheckMatches accepts a block's figures. NameLine and BlockText write
 * the input in code page 437, and the tests then cut, edit or join that text. A block can be
 * readable and still fail its check, so reading and checking are tested apart. The same files also
 * go through ResultSurvey and ResultReader in small pieces, which must give what ParseResults
 * gives for the whole text.
 */
#include <gtest/gtest.h>

#include "bericht/blocks.h"
#include "resultblock.h"

namespace {

TEST(ResultFileTest, ReadsACodePage437FileWithNameFiguresAndTypedLines) {
    BlockFigures f;
    ResultFile r = ParseResults(NameLine("J\x94rg M\x81ller") + BlockText(f), "a.txt");
    ASSERT_TRUE(r.problems.empty()) << r.problems[0].message;
    ASSERT_EQ(r.blocks.size(), 1u);
    const ResultBlock &b = r.blocks[0];
    EXPECT_EQ(b.name, "Jörg Müller");
    EXPECT_EQ(b.line, 3);
    EXPECT_TRUE(b.current);
    EXPECT_EQ(b.saved, MakeStamp(2026, 12, 24, 9, 5, 7));
    EXPECT_EQ(b.anschlaege, 120);
    EXPECT_EQ(b.fehler, 3);
    EXPECT_EQ(b.sekunden, 60);
    EXPECT_EQ(b.apmin, 120);
    EXPECT_EQ(b.text, "LEKT01.VMT");
    EXPECT_EQ(b.korr, 1);
    EXPECT_EQ(b.fehlerMax, 2);
    // Typed lines are kept as they were saved: the backspace and the underscore after it stay in
    // the text.
    EXPECT_EQ(b.typed, (std::vector<std::string>{"  1 abc d\b_ef", "  2 "}));
    EXPECT_TRUE(CheckMatches(b));
}

TEST(ResultFileTest, ReadsTheSameFileInUtf8) {
    std::string cp437 = NameLine("J\x94rg") + BlockText(BlockFigures{});
    std::string utf8;
    // 0x94 and 0x84 are ö and ä in code page 437; the other bytes are copied as they are. The
    // check must hold after the change of encoding too, so it cannot depend on how the file stores
    // its umlauts.
    for (char c : cp437) utf8 += c == '\x94' ? std::string("ö") : c == '\x84' ? std::string("ä") : std::string(1, c);
    ResultFile a = ParseResults(cp437, "a"), b = ParseResults(utf8, "b");
    ASSERT_EQ(b.blocks.size(), 1u);
    EXPECT_EQ(b.blocks[0].name, "Jörg");
    EXPECT_EQ(b.blocks[0].typed, a.blocks[0].typed);
    EXPECT_TRUE(CheckMatches(b.blocks[0]));
}

TEST(ResultFileTest, EveryChangedFigureFailsTheCheck) {
    BlockFigures f;
    std::string good = BlockText(f);
    // Each replacement is as long as the text it replaces, with the blanks adjusted, so the block
    // keeps its layout and is still read. What rejects it is then the check and not the parser.
    struct Case {
        const char *from, *to;
    } cases[] = {
        {"Anschl\x84ge:   120", "Anschl\x84ge:   121"}, {"Markierungen:     3", "Markierungen:     1"},
        {"Sekunden:    60", "Sekunden:    59"},         {"A pro min:   120", "A pro min:   150"},
        {"mit Korrektur:   ja", "mit Korrektur: nein"}, {"max. Fehler:      2", "max. Fehler:      5"},
    };
    // The unedited block has to pass first, or the failures below would prove nothing.
    ASSERT_TRUE(CheckMatches(ParseResults(good, "x").blocks.at(0)));
    for (const Case &c : cases) {
        std::string edited = good;
        size_t at = edited.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        edited.replace(at, strlen(c.from), c.to);
        ResultFile r = ParseResults(edited, "x");
        ASSERT_EQ(r.blocks.size(), 1u) << c.to;
        EXPECT_FALSE(CheckMatches(r.blocks[0])) << c.to;
    }
    EXPECT_FALSE(CheckMatches(ParseResults(BlockText(f, 1), "x").blocks.at(0)));
}

TEST(ResultFileTest, RunningTextIsCheckedWithTheSettingsItDoesNotShow) {
    BlockFigures f;
    f.lauf = 90;
    f.ab = 1;
    f.fehlerMax = 4;
    f.min10 = 1;
    ResultFile r = ParseResults(BlockText(f), "x");
    ASSERT_EQ(r.blocks.size(), 1u);
    EXPECT_EQ(r.blocks[0].lauf, 90);
    EXPECT_EQ(r.blocks[0].min10, 1);
    EXPECT_TRUE(CheckMatches(r.blocks[0]));
    r.blocks[0].sekunden += 1;
    // The speed is worked out again to agree with the changed seconds, 120 * 60 / 61 = 118. The
    // figures are then consistent among themselves, and the check must fail all the same.
    r.blocks[0].apmin = r.blocks[0].anschlaege * 60 / r.blocks[0].sekunden;
    EXPECT_FALSE(CheckMatches(r.blocks[0]));
}

TEST(ResultFileTest, ATruncatedBlockIsNamedWithItsLineAndTheNextOneIsStillRead) {
    std::string first = NameLine("Eva") + BlockText(BlockFigures{});
    std::string cut = first.substr(0, first.find("Einstellungen:"));
    BlockFigures second;
    second.anschlaege = 200;
    ResultFile r = ParseResults(cut + NameLine("Eva") + BlockText(second), "k.txt");
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].file, "k.txt");
    EXPECT_EQ(r.problems[0].line, 6);
    EXPECT_EQ(r.problems[0].message, "Ergebnisblock ab Zeile 3 nicht lesbar: erwartet: „Einstellungen:“");
    ASSERT_EQ(r.blocks.size(), 1u);
    EXPECT_EQ(r.blocks[0].anschlaege, 200);

    // The same cut at the end of the file gives another message, because no line follows that
    // could be the wrong one.
    r = ParseResults(cut, "k.txt");
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].message, "Ergebnisblock ab Zeile 3 nicht lesbar: Ergebnisblock bricht ab");
    EXPECT_TRUE(r.blocks.empty());
}

TEST(ResultFileTest, ABrokenHeaderAndStrayLinesAreProblems) {
    // The lines after a broken header belong to its block; lines after a
    // block's typed lines are reported once a run.
    std::string text = "Aktueller Text: (x)\r\nirgendwas\r\n" + BlockText(BlockFigures{}) + "Notiz\r\nnoch eine\r\n" +
                       BlockText(BlockFigures{});
    ResultFile r = ParseResults(text, "s.txt");
    ASSERT_EQ(r.problems.size(), 2u);
    EXPECT_EQ(r.problems[0].line, 1);
    EXPECT_EQ(r.problems[0].message, "Ergebnisblock ab Zeile 1 nicht lesbar: unbekannte Kopfzeile");
    EXPECT_EQ(r.problems[1].line, 14);
    EXPECT_EQ(r.problems[1].message, "Zeile gehört zu keinem Ergebnisblock");
    EXPECT_EQ(r.blocks.size(), 2u);
}

TEST(ResultFileTest, ThePreviousResultTakesNameAndTimeOfItsSave) {
    BlockFigures previous;
    previous.when = "";
    previous.anschlaege = 90;
    BlockFigures empty = previous;
    empty.anschlaege = empty.fehler = empty.sekunden = 0;
    empty.text = "(kein Text)";
    std::string emptyText = BlockText(empty);
    // Keeps the text up to and including its first blank line, which leaves the empty record
    // without typed lines.
    emptyText = emptyText.substr(0, emptyText.find("\r\n\r\n") + 4);
    ResultFile r = ParseResults(NameLine("Eva") + BlockText(BlockFigures{}) + BlockText(previous) + emptyText, "x");
    ASSERT_TRUE(r.problems.empty()) << r.problems[0].message;
    ASSERT_EQ(r.blocks.size(), 3u);
    EXPECT_FALSE(r.blocks[1].current);
    EXPECT_EQ(r.blocks[1].name, "Eva");
    // The second block shows no time, so it gets the time of the block it was saved with, as it
    // gets the name.
    EXPECT_EQ(r.blocks[1].saved, r.blocks[0].saved);
    EXPECT_TRUE(CheckMatches(r.blocks[1]));
    EXPECT_FALSE(IsEmptyRecord(r.blocks[1]));
    EXPECT_TRUE(IsEmptyRecord(r.blocks[2]));
}

// The report reads a file in pieces that end anywhere: every block, its
// typed lines and every problem are the same as from the whole file.
TEST(ResultFileTest, PiecesThatEndAnywhereReadAsTheWholeFile) {
    BlockFigures previous;
    previous.when = "";
    std::string block = BlockText(BlockFigures{});
    // The inputs cover a stray line between blocks, a broken header followed by a cut block, a
    // 0x1A byte in the middle, an end inside a block, and a byte that is not UTF-8 together with a
    // last line that has no line end.
    const std::string files[] = {
        NameLine("J\x94rg") + block + BlockText(previous) + "Notiz\r\n" + block,
        "Aktueller Text: (x)\r\n" + block.substr(0, block.find("Einstellungen:")) + NameLine("Eva") + block,
        NameLine("Eva") + block + "\x1A" + block,
        block.substr(0, block.size() - 3),
        "Anschl\xE4ge\r\n" + block + "Aktueller Text: (1)",
    };
    for (const std::string &data : files) {
        ResultFile whole = ParseResults(data, "k.txt");
        // Pieces of one byte part each carriage return from its line feed; 5 and 64 make the cuts
        // fall at changing places within the lines.
        for (size_t piece : {1, 5, 64}) {
            // The survey has to see the whole file and be finished before the reader is made from
            // it, so the data is fed twice.
            ResultSurvey survey;
            for (size_t at = 0; at < data.size(); at += piece) survey.Feed(std::string_view(data).substr(at, piece));
            survey.Finish();
            ResultFile read;
            ResultReader reader(survey, "k.txt", nullptr, "",
                                {[&](ResultBlock &&b) { read.blocks.push_back(std::move(b)); },
                                 [](size_t, int) {},
                                 [&](Problem &&p) { read.problems.push_back(std::move(p)); }});
            for (size_t at = 0; at < data.size(); at += piece) reader.Feed(std::string_view(data).substr(at, piece));
            reader.Finish();
            SCOPED_TRACE(data + " in pieces of " + std::to_string(piece));
            ASSERT_EQ(read.blocks.size(), whole.blocks.size());
            for (size_t k = 0; k < whole.blocks.size(); ++k) {
                const ResultBlock &a = whole.blocks[k], &b = read.blocks[k];
                // The reader passes its blocks on without the typed lines, so their number and
                // hash stand in for the text in the comparison.
                EXPECT_EQ(std::tie(a.line, a.name, a.current, a.saved, a.anschlaege, a.typedLines, a.typedHash),
                          std::tie(b.line, b.name, b.current, b.saved, b.anschlaege, b.typedLines, b.typedHash));
                EXPECT_TRUE(b.typed.empty());
            }
            ASSERT_EQ(read.problems.size(), whole.problems.size());
            for (size_t k = 0; k < whole.problems.size(); ++k)
                EXPECT_EQ(std::tie(read.problems[k].line, read.problems[k].message),
                          std::tie(whole.problems[k].line, whole.problems[k].message));
        }
    }
}

TEST(ResultFileTest, RecognisesResultFilesByTheirHeaders) {
    EXPECT_TRUE(LooksLikeResults(BlockText(BlockFigures{})));
    EXPECT_TRUE(LooksLikeResults("x\r\nLetzter Text: (5)\r\n"));
    // The literal is split because b and e are hexadecimal digits and would be taken into the \x81
    // escape. The header is found here in the middle of a line, which must not count.
    EXPECT_FALSE(LooksLikeResults("Ein Text \x81"
                                  "ber Aktueller Text: (1)\r\n"));
}

} // namespace
