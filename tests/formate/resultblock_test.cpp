/*
 * Sends result blocks through the writer and back through the reader and compares the fields.
 * BlockLines turns a block and a time into lines, ParseResults reads the joined text as if from a
 * file, and CheckMatches confirms the check number it carries. The cases vary one full block.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <tuple>

#include "resultblock.h"

namespace {

// Every setting the writer puts in a block comes back from the reader,
// with a check number that fits.
TEST(ResultBlockTest, TheReaderTakesBackWhatTheWriterWrites) {
    const ResultBlock copy{.file = {}, .current = true, .name = "Jörg Müller", .anschlaege = 412, .fehler = 7,
                           .sekunden = 180, .apmin = 137, .text = "ÜBUNG 1.VMT", .ab = 1, .korr = 1, .fehlerMax = 3,
                           .zeLeertaste = 1, .wiederholungen = 2, .tastenfeld = 1, .typed = {}, .login = "", .signature = 0};
    // Changes a copy, so that each case differs from the full block only in what its function
    // sets.
    auto with = [&](void (*change)(ResultBlock &)) {
        ResultBlock b = copy;
        change(b);
        return b;
    };
    const ResultBlock cases[] = {
        copy,
        with([](ResultBlock &b) { b.lauf = 120; b.min10 = 1; b.tastenfeld = 0; }),
        with([](ResultBlock &b) { b.current = false; }),
        with([](ResultBlock &b) { b.block = 1; b.tastenfeld = 2; b.zeLeertaste = 0; }),
    };
    struct tm now {};
    strptime("24.12.2026 09:05:07", "%d.%m.%Y %H:%M:%S", &now);
    for (const ResultBlock &b : cases) {
        std::string text;
        for (const std::string &line : BlockLines(b, now)) text += line;
        ResultFile f = ParseResults(text, "x.txt");
        ASSERT_TRUE(f.problems.empty()) << f.problems[0].message << "\n" << text;
        ASSERT_EQ(f.blocks.size(), 1u) << text;
        const ResultBlock &r = f.blocks[0];
        EXPECT_TRUE(CheckMatches(r)) << text;
        EXPECT_EQ(r.current, b.current);
        // A block that is not current comes back without a name and with 0 as its time, although
        // the writer was given both.
        EXPECT_EQ(r.name, b.current ? b.name : "");
        EXPECT_EQ(r.saved, b.current ? MakeStamp(2026, 12, 24, 9, 5, 7) : 0);
        EXPECT_EQ(r.text, b.text);
        EXPECT_EQ(std::tie(r.anschlaege, r.fehler, r.sekunden, r.apmin, r.lauf, r.min10, r.tastenfeld),
                  std::tie(b.anschlaege, b.fehler, b.sekunden, b.apmin, b.lauf, b.min10, b.tastenfeld));
        // With a running-text speed set, the settings below are not expected to survive the round
        // trip.
        if (b.lauf == 0) {
            EXPECT_EQ(std::tie(r.ab, r.block, r.korr, r.zeLeertaste, r.fehlerMax, r.wiederholungen),
                      std::tie(b.ab, b.block, b.korr, b.zeLeertaste, b.fehlerMax, b.wiederholungen));
        }
    }
}

} // namespace
