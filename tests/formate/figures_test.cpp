/*
 * Pins the arithmetic behind the typing figures: speed cut to whole keystrokes or kept exact,
 * keystrokes left after errors, error rate and rounding. The tests call the functions directly
 * with plain numbers and share no state.
 */
#include <gtest/gtest.h>

#include "figures.h"

namespace {

TEST(FiguresTest, WholeKeystrokesPerMinuteAreCutNeverRounded) {
    const struct {
        long strokes, seconds;
        int whole;
        double exact;
    } cases[] = {
        {120, 60, 120, 120.0},
        {100, 33, 181, 6000.0 / 33},   // 181.8 stays 181
        {1003, 130, 462, 60180.0 / 130}, // 462.9: the evaluation shows 462
        {12, 0, 0, 0.0},               // no time, no speed
        {0, 60, 0, 0.0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WholePerMinute(c.strokes, c.seconds), c.whole) << c.strokes << "/" << c.seconds;
        EXPECT_DOUBLE_EQ(PerMinute(c.strokes, c.seconds), c.exact) << c.strokes << "/" << c.seconds;
    }
}

TEST(FiguresTest, ErrorsCostFiveKeystrokesEachAndNeverMore) {
    // Seven errors take 7 * 5 = 35 from 412 and leave 377. Five errors would take 25 from 10, so
    // the net count stops at zero. No keystrokes at all give 0 percent, not a division by zero.
    EXPECT_EQ(NetStrokes(412, 7), 377);
    EXPECT_EQ(NetStrokes(10, 5), 0);
    EXPECT_DOUBLE_EQ(NetPerMinute(412, 7, 180), 377 * 60.0 / 180);
    EXPECT_DOUBLE_EQ(ErrorPercent(7, 412), 700.0 / 412);
    EXPECT_EQ(ErrorPercent(3, 0), 0.0);
}

TEST(FiguresTest, NearestRoundsHalvesAwayFromZero) {
    const struct {
        double v;
        long nearest;
    } cases[] = {
        {2.5, 3}, {-2.5, -3}, {2.4, 2}, {-2.6, -3}, {0.0, 0},
        {0.49999999999999994, 0},  // just below a half: adding 0.5 would give 1
        {4503599627370497.0, 4503599627370497},  // no fraction left to round
    };
    for (const auto &c : cases) EXPECT_EQ(Nearest(c.v), c.nearest) << c.v;
}

} // namespace
