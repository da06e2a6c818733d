/*
 * Checks how foreign text is made fit for output: control characters shown as visible marks,
 * spreadsheet formulas quoted, and long names cut. The last test sends a name through the whole
 * path from result block to parsed report to table, comparing the screen form with the CSV.
 */
#include <gtest/gtest.h>

#include "bericht/blocks.h"
#include "harmless.h"
#include "tables.h"

namespace {

TEST(HarmlessTest, ControlCharactersBecomeVisibleStandIns) {
    // The literals split after \x9B because the 2 would otherwise be read as part of the hex
    // escape, and the string with a zero byte needs its length given. A C1 control gets the same
    // mark as a two-byte UTF-8 sequence or a lone byte.
    const struct {
        std::string in, out;
    } cases[] = {
        {"Jörg Müller €", "Jörg Müller €"},
        {"\x1B]0;Titel\x07", "␛]0;Titel␇"},
        {"\x1B[2J", "␛[2J"},
        {"\xC2\x9B" "2J", "‹9B›2J"},
        {"\x9B" "2J", "‹9B›2J"},
        {std::string("a\0b", 3), "a␀b"},
        {"a\x7F\tb\r\n", "a␡␉b␍␊"},
        {"\xC2\x80\xC2\x9F\xC2\xA0", "‹80›‹9F›\u00A0"},
        {"\xE2\x82", "‹E2›‹82›"},
    };
    for (const auto &c : cases) EXPECT_EQ(Visible(c.in), c.out) << c.in;
    // With the flag set, a line feed stays a real line break, but a carriage return is still
    // marked.
    EXPECT_EQ(Visible("a\r\nb\n", true), "a␍\nb\n");
}

TEST(HarmlessTest, CellsThatASpreadsheetWouldRunGetAQuote) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"=1+1", "'=1+1"}, {"+49 30", "'+49 30"}, {"-2+3", "'-2+3"}, {"@SUMME(A1)", "'@SUMME(A1)"},
        {"\tEva", "'\tEva"}, {"\rEva", "'\rEva"},  {"Eva = 1", "Eva = 1"}, {"", ""},
    };
    for (const auto &c : cases) EXPECT_EQ(NoFormula(c.in), c.out) << c.in;
    Table t{{"Name", "Trend"}, {false, true}, {{"=1+1", "-3"}, {"Eva", "+2"}}};
    // The figures are the report's own and stay numbers.
    EXPECT_EQ(CsvTable(t, ';'), "\xEF\xBB\xBFName;Trend\r\n\"'=1+1\";-3\r\nEva;+2\r\n");
}

TEST(HarmlessTest, LongNamesAreCutWithAMark) {
    EXPECT_EQ(CutTo("Jörg", 4), "Jörg");
    // Counts characters, not bytes, and the mark is one of the six: five are kept, the space
    // included.
    EXPECT_EQ(CutTo("Jörg Müller", 6), "Jörg …");
    EXPECT_EQ(CutTo(std::string(3000, 'x'), CutColumns), std::string(CutColumns - 1, 'x') + "…");
}

// The overview as wide as with a name of CutColumns characters.
TEST(HarmlessTest, AThreeThousandCharacterNameDoesNotWidenTheOverview) {
    auto overview = [](const std::string &name) {
        return OverviewTable(BuildReport({ParseResults(NameLine(name) + BlockText(BlockFigures{}), "k.txt")}, {}, {}),
                             ',');
    };
    std::string name(3000, 'A');
    // The name of B's just fits uncut, so it gives the widest column allowed.
    std::string shown = ShowTable(overview(name)), widest = ShowTable(overview(std::string(CutColumns, 'B')));
    EXPECT_EQ(Columns(shown), Columns(widest));
    EXPECT_NE(shown.find("\n" + std::string(CutColumns - 1, 'A') + "…  "), std::string::npos) << shown;
    // The CSV keeps the whole name.
    EXPECT_NE(CsvTable(overview(name), ';').find("\n" + name + ";"), std::string::npos);
}

} // namespace
