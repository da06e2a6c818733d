/*
 * Checks the ticker exercise, in which a text moves through a window while the learner types it. A
 * test sets text and speed, queues keys with their arrival times in milliseconds and calls
 * StartLaufschrift, which comes back after Escape, a time limit or a refusal. The screen,
 * TheAttempt and TheResults are examined afterwards. Time is a test clock, so a key can fall just
 * before or just after the end of a step. The later tests also give drawing a cost and compare how
 * far the text moved with the time it took.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "attempt.h"
#include "cells.h"
#include "colours.h"
#include "counters.h"
#include "evaluation.h"
#include "exercise_fixture.h"
#include "mainmenu.h"
#include "mainscreen.h"
#include "menue.h"
#include "runningtext.h"
#include "settings.h"
#include "texts.h"
#include "velmor20.h"

namespace {

class RunningTextTest : public ExerciseTest {
protected:
    // Sets the ticker speed (60 to 300 in steps of 20).
    static void Speed(int apm) { ChooseSpeed(apm); }

    // Keys that arrive together during the first step, then Escape.
    static void TypeAtOnce(const std::string &keys) {
        // The unsigned type keeps characters above 127 from becoming negative key values.
        for (unsigned char c : keys) TestKey(c, 1);
        TestKey(27, 1);
    }

    // After an evaluation the lines are in TheResults, while a run left before ten keystrokes
    // keeps them in TheAttempt. Looking in both places lets one table mix short and long cases.
    static std::vector<std::string> Recorded() { return Lines(TheAttempt.EinZeilen ? TheAttempt.EinZeilen : TheResults.AktBew.FirstLine); }

    // The column of the window where the text began when the exercise was
    // left: 47 in the first step, one less with every step.
    static int TickerOffset() {
        std::string row = TestText(SHOWATX, SHOWATX + SHOWLEN - 1, SHOWATY + DELTALINES);
        return static_cast<int>(row.find_first_not_of(' '));
    }

    // The step delay as PgDn shows it, the delay before the key times 10/7.
    static long long ShownDelay() { return std::stoll(TestRow(1).substr(6, 5)); }
};

struct StepCase {
    std::string name;
    int speed;
    long long stoptime;
    const char *shown;  // from offset 47 of the first step
    long long at;       // when Escape is pressed
};

void PrintTo(const StepCase &c, std::ostream *os) { *os << c.name; }

// Every speed with Escape just before the first step ends and just after.
std::vector<StepCase> StepCases() {
    // Up to 200 a step is one keystroke: 60000 / 120 = 500 ms. Above that a blank follows each
    // character and a step is half a keystroke: 60000 / 220 / 2 = 136 ms, cut to a whole number.
    // The blank between words then shows as three.
    const StepCase speeds[] = {
        {"", 60, 1000, "ab cd ab cd", 0},
        {"", 120, 500, "ab cd ab cd", 0},
        {"", 200, 300, "ab cd ab cd", 0},
        {"", 220, 136, "a b   c d   a", 0},
        {"", 300, 100, "a b   c d   a", 0},
    };
    std::vector<StepCase> cases;
    for (StepCase k : speeds) {
        std::string speed = "Speed" + std::to_string(k.speed);
        // For 120 keystrokes a minute the pair presses Escape at 499 and 501 ms.
        cases.push_back({speed + "BeforeTheStep", k.speed, k.stoptime, k.shown, k.stoptime - 1});
        cases.push_back({speed + "AfterTheStep", k.speed, k.stoptime, k.shown, k.stoptime + 1});
    }
    return cases;
}

class StepDelayTest : public RunningTextTest, public testing::WithParamInterface<StepCase> {};

TEST_P(StepDelayTest, StepDelayAndSpacingFollowTheSpeed) {
    const StepCase &k = GetParam();
    SetText({"ab", "cd"});
    Speed(k.speed);
    TestKey(27, k.at);
    StartLaufschrift();
    EXPECT_EQ(TheSettings.AnschlaegeLauf, k.speed);
    EXPECT_EQ(TestNow(), k.at) << k.speed << ": Escape acts at once";
    // The text has moved one column once the step is over. The row below is the whole screen row
    // from column 1, hence SHOWATX - 1 in front of the offset.
    int offset = k.at < k.stoptime ? 47 : 46;
    EXPECT_EQ(TestRow(SHOWATY + DELTALINES).substr(SHOWATX - 1 + offset, strlen(k.shown)), k.shown)
        << k.speed << " at " << k.at;
}

INSTANTIATE_TEST_SUITE_P(Cases, StepDelayTest, testing::ValuesIn(StepCases()), CaseName());

struct UnsetSpeedCase {
    const char *name;
    std::vector<int> answer;
    bool runs;
};

void PrintTo(const UnsetSpeedCase &c, std::ostream *os) { *os << c.name; }

class UnsetSpeedTest : public RunningTextTest, public testing::WithParamInterface<UnsetSpeedCase> {};

TEST_P(UnsetSpeedTest, Assumes120OnlyWhenTheLearnerAgrees) {
    const UnsetSpeedCase &k = GetParam();
    SetText({"ab", "cd"});
    Speed(40);
    // 77 is not among the speeds on offer, so the exercise has to ask before it takes 120. A
    // refusal must leave the 77 as it is.
    TheSettings.AnschlaegeLauf = 77;
    for (int a : k.answer) TestKey(a);
    TestKey(27, 1);
    StartLaufschrift();
    EXPECT_EQ(TheSettings.AnschlaegeLauf, k.runs ? 120 : 77);
    EXPECT_EQ(TestRow(1).rfind("Text abschreiben!", 0) == 0, k.runs);
    EXPECT_EQ(TheSession.Saved, 1) << "a run without a result leaves nothing to save";
    if (k.runs) {
        EXPECT_EQ(TestNow(), 1) << "Escape acts at once";
    }
    EXPECT_EQ(MenuChecked(HauptMenue, 3, 8), 0) << "the menu is not changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, UnsetSpeedTest,
                         testing::Values(UnsetSpeedCase{"ReturnAgrees", {13}, true},
                                         UnsetSpeedCase{"RightThenReturnRefuses", {ExtKey(SC_RIGHT), 13}, false},
                                         UnsetSpeedCase{"EscapeRefuses", {27}, false}),
                         CaseName());

struct RefusalCase {
    const char *name;
    std::vector<std::string> text;
    const char *message;
};

void PrintTo(const RefusalCase &c, std::ostream *os) { *os << c.name; }

class RefusalTest : public RunningTextTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, RefusesWithoutATextOrWithOneLine) {
    const RefusalCase &k = GetParam();
    // With no SetText there is no exercise at all. A single line is refused too, while the other
    // tests run with two.
    if (!k.text.empty()) SetText(k.text);
    TestKey(13);
    StartLaufschrift();
    EXPECT_TRUE(ScreenShows(k.message)) << k.message;
    EXPECT_EQ(TheSession.Saved, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalTest,
    testing::Values(RefusalCase{"NoText", {}, "  Sie m\x81ssen zuerst eine \x9A" "bung laden.  "},
                    RefusalCase{"OneLine", {"Eine Zeile mit Text"}, "  Sie k\x94nnen die Laufschrift-\x9A" "bung  "}),
    CaseName());

TEST_F(RunningTextTest, FirstStepShowsTheTextAtOffset47WithTheTildeUnderIt) {
    SetText({"Hallo Welt", "du"});
    TestKey(27, 1);
    StartLaufschrift();
    int row = SHOWATY + DELTALINES;
    EXPECT_EQ(TestText(SHOWATX, SHOWATX + SHOWLEN - 1, row),
              std::string(47, ' ') + "Hallo Welt du Hallo Welt ");
    EXPECT_EQ(TestAttr(SHOWATX + 47, row), Scheme().ActFG | Scheme().ActBG << 4);
    // The row shows line 0 twice; the tilde marks the first, the one to type.
    std::string marker(SHOWLEN, ' ');
    marker[47] = '~';
    EXPECT_EQ(TestText(SHOWATX, SHOWATX + SHOWLEN - 1, row + 1), marker);
    EXPECT_EQ(TestAttr(SHOWATX + 47, row + 1), Scheme().InputFG | Scheme().TextBG << 4);
    EXPECT_EQ(TestText(1, 19, 25), "(Abbrechen mit ESC)");
}

TEST_F(RunningTextTest, TildeFollowsTheTypedPosition) {
    SetText({"Hallo Welt", "du"});
    TestType("Hal");
    // Speed is not called here and a step takes 1000 ms, so 1500 lies in the middle of the second
    // step.
    TestKey(27, 1500);
    StartLaufschrift();
    // Second step: the text has moved one column, three characters are typed.
    std::string marker(SHOWLEN, ' ');
    marker[46 + 3] = '~';
    EXPECT_EQ(TestText(SHOWATX, SHOWATX + SHOWLEN - 1, SHOWATY + DELTALINES + 1), marker);
}

TEST_F(RunningTextTest, MarkerStaysOnceThePositionReachesTheFirstColumn) {
    SetText({"abc", "de"});
    ShowLauf(0, 0, 0, 5, 1, 0);
    ShowLauf(0, 0, 0, 0, 0, 0);  // the position to type stands in the first column
    kbhit();
    EXPECT_EQ(TestChar(SHOWATX + 9, SHOWATY + DELTALINES + 1), '~');
    EXPECT_EQ(TestText(SHOWATX, SHOWATX + 8, SHOWATY + DELTALINES), "abc de ab");
    ShowLauf(5, 0, 0, 0, 0, 0);
    kbhit();
    EXPECT_EQ(TestText(SHOWATX, SHOWATX + SHOWLEN - 1, SHOWATY + DELTALINES), std::string(SHOWLEN, ' '));
}

struct ErrorCase {
    const char *name;
    const char *keys;
    std::vector<std::string> lines;
    int errors;
    int strokes;
};

void PrintTo(const ErrorCase &c, std::ostream *os) { *os << c.name; }

class ErrorCountTest : public RunningTextTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorCountTest, OneErrorPerWordAndLineEnds) {
    const ErrorCase &k = GetParam();
    SetText({"abc de", "fg"});
    TypeAtOnce(k.keys);
    TestKey(13);
    StartLaufschrift();
    EXPECT_EQ(Recorded(), k.lines) << k.keys;
    // The ticker exercise counts in SummeFehler, while Fehler stays 0.
    EXPECT_EQ(TheAttempt.SummeFehler, k.errors) << k.keys;
    EXPECT_EQ(TheAttempt.Fehler, 0) << k.keys;
    EXPECT_EQ(TheAttempt.Anschlaege, k.strokes) << k.keys;
}

// Wrong keys are recorded between \x0F and \x0E. A second wrong letter in the same word is neither
// marked nor counted, so "axx" gives 1 error, but a wrong blank lets the next wrong letter count
// again, so "a x" gives 2. A wrong key at the line end counts by itself. A capital costs two
// strokes, so the six keys of "Abc de" make 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorCountTest,
    testing::Values(ErrorCase{"TwoWrongLettersInAWord", "axx de ", {"a\x0Fx\x0Ex de "}, 1, 7},
                    ErrorCase{"BlankInsideAWord", "a x de ", {"a\x0F \x0E\x0Fx\x0E de "}, 2, 7},
                    ErrorCase{"ReturnForTheLineEnd", "abc de\r", {"abc de\x0F\r\x0E"}, 1, 7},
                    ErrorCase{"WrongLineEndAndWord", "abc dexfx ", {"abc de\x0Fx\x0E", "f\x0Fx\x0E "}, 2, 10},
                    ErrorCase{"WrongLastLetter", "abx", {"ab\x0Fx\x0E"}, 1, 3},
                    ErrorCase{"Backspace", "ab\bc", {"ab\x0F\b\x0E" "c"}, 1, 4},
                    ErrorCase{"NoErrorAcrossLines", "abc de fg abc", {"abc de ", "fg ", "abc"}, 0, 13},
                    ErrorCase{"WrongCapital", "Abc de", {"\x0F" "A\x0E" "bc de"}, 1, 7}),
    CaseName());

TEST_F(RunningTextTest, EchoShowsWrongKeysInTheErrorColour) {
    SetText({"abc de", "fg"});
    TypeAtOnce("axc");
    StartLaufschrift();
    EXPECT_EQ(TestText(SHOWATX, SHOWATX + 2, SHOWLINE), "axc");
    EXPECT_EQ(TestAttr(SHOWATX, SHOWLINE), Scheme().InputFG | Scheme().InputBG << 4);
    EXPECT_EQ(TestAttr(SHOWATX + 1, SHOWLINE), Scheme().FehlerCol | Scheme().ErrorBG << 4);
    // The right letter after the wrong one is back in the input colours, so the error colour
    // covers one cell and not the rest of the word.
    EXPECT_EQ(TestAttr(SHOWATX + 2, SHOWLINE), Scheme().InputFG | Scheme().InputBG << 4);
}

struct PageKeyCase {
    const char *name;
    std::vector<int> scans;
    const char *shown;
};

void PrintTo(const PageKeyCase &c, std::ostream *os) { *os << c.name; }

class PageKeyTest : public RunningTextTest, public testing::WithParamInterface<PageKeyCase> {};

TEST_P(PageKeyTest, PageKeysChangeTheDelay) {
    const PageKeyCase &k = GetParam();
    SetText({"ab", "cd"});
    for (int s : k.scans) TestKey(ExtKey(s), 1);
    TestKey(27, 1);
    StartLaufschrift();
    // The expected text ends in a blank, so "Delay 700 " would not match a delay of 7000.
    EXPECT_EQ(TestRow(1).substr(0, strlen(k.shown)), k.shown);
    EXPECT_EQ(TheAttempt.Anschlaege, 0) << "extended keys are not counted";
    EXPECT_EQ(TheAttempt.EinZeilen, nullptr) << "nor stored";
}

// PgUp 25 times, then the given keys.
std::vector<int> Up25(std::vector<int> then = {}) {
    std::vector<int> scans(25, SC_PGUP);
    scans.insert(scans.end(), then.begin(), then.end());
    return scans;
}

// PgUp takes 7/10 of the delay: 1000, 700, 490, 343. PgDn takes 10/7 and leads from 343 back to
// 490. 25 times PgUp would fall below 1 ms, so the delay stops at 10, and one PgDn from there
// gives 100/7, cut to 14. Home changes nothing, yet the delay is shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageKeyTest,
    testing::Values(PageKeyCase{"PgUp", {SC_PGUP}, "Delay 700 "},
                    PageKeyCase{"PgUpTwice", {SC_PGUP, SC_PGUP}, "Delay 490 "},
                    PageKeyCase{"PgUpThrice", {SC_PGUP, SC_PGUP, SC_PGUP}, "Delay 343 "},
                    PageKeyCase{"PgUpThriceThenPgDn", {SC_PGUP, SC_PGUP, SC_PGUP, SC_PGDN}, "Delay 490 "},
                    PageKeyCase{"Home", {SC_HOME}, "Delay 1000 "},
                    PageKeyCase{"PgUp25Times", Up25(), "Delay  10 "},
                    PageKeyCase{"PgUp25TimesThenPgDn", Up25({SC_PGDN}), "Delay  14 "}),
    CaseName());

struct FasterCase {
    const char *name;
    long long at;
};

void PrintTo(const FasterCase &c, std::ostream *os) { *os << c.name; }

class FasterDelayTest : public RunningTextTest, public testing::WithParamInterface<FasterCase> {};

TEST_P(FasterDelayTest, ActsFromTheNextStep) {
    const long long at = GetParam().at;
    SetText({"ab", "cd"});
    TestKey(ExtKey(SC_PGUP), 1);
    TestKey(27, at);
    StartLaufschrift();
    EXPECT_EQ(TestNow(), at);
    // The running step keeps its 1000 ms and the next one takes 700, so it ends at 1700. At 1699
    // the text has moved once, at 1701 twice.
    EXPECT_EQ(TickerOffset(), at < 1700 ? 46 : 45) << at;
}

INSTANTIATE_TEST_SUITE_P(Cases, FasterDelayTest,
                         testing::Values(FasterCase{"EscapeBeforeTheSecondStepEnds", 1699},
                                         FasterCase{"EscapeAfterTheSecondStepEnds", 1701}),
                         CaseName());

TEST_F(RunningTextTest, KeysEchoTheMomentTheyArrive) {
    SetText({"ab", "cd"});
    // Both keys fall into the first step of 1000 ms. The offset of 47 at the end shows that a key
    // interrupts the waiting but does not move the text.
    TestKey('a', 250);
    TestKey(27, 600);
    StartLaufschrift();
    EXPECT_EQ(TestNow(), 600);
    EXPECT_EQ(TestChar(SHOWATX, SHOWLINE), 'a');
    EXPECT_EQ(TheAttempt.Anschlaege, 1);
    EXPECT_EQ(TickerOffset(), 47) << "the step is not cut short";
}

TEST_F(RunningTextTest, AStallNeitherRacesNorThrowsTheSpeedOff) {
    SetText(std::vector<std::string>(40, "Eine Zeile Text, die lange genug ist."));
    Speed(120);
    // The machine is suspended for four hours in the first seconds; then
    // every drawing takes a millisecond.
    constexpr long long stall = 4 * 3600 * 1000LL;
    std::vector<long long> costs(20, 0);
    costs.push_back(stall);
    costs.resize(100000, 1);
    TestDrawCosts(costs);
    TestKey(ExtKey(SC_PGDN), stall + 60123);
    TestKey(27, stall + 60124);
    StartLaufschrift();
    ASSERT_EQ(TestRow(1).substr(0, 6), "Delay ");
    // Undoes the 10/7 of the PgDn that made the delay visible. 120 a minute means 500 ms; the
    // bounds are 500 divided and multiplied by 1.25, so the four lost hours must not have bent the
    // delay further than that.
    long long step = ShownDelay() * 7 / 10;
    EXPECT_GE(step, 400);
    EXPECT_LE(step, 625);
}

TEST_F(RunningTextTest, LongStepDelaysAreCapped) {
    SetText({"ab", "cd"});
    // 1000 ms times 10/7 passes 65535 at the twelfth key, and the other 88 must not carry it
    // beyond.
    for (int k = 0; k < 100; ++k) TestKey(ExtKey(SC_PGDN), 1);
    TestKey(27, 1);
    StartLaufschrift();
    EXPECT_EQ(TestRow(1).substr(0, 12), "Delay 65535 ");

    TestReset();
    for (int k = 0; k < 100; ++k) TestKey(ExtKey(SC_PGDN), 1);
    // The first step still ends at 1000, so this Escape arrives at the very start of the long
    // second step.
    TestKey(27, 1001);
    StartLaufschrift();
    EXPECT_EQ(TestNow(), 1001) << "Escape does not wait for the long step";
}

TEST_F(RunningTextTest, TenMinuteLimitEndsTheExerciseByItself) {
    SetText({"abc de", "fg"});
    SetSwitch(Switch::TenMinutes, true);
    for (unsigned char c : std::string("abc de fg ab")) TestKey(c, 1);
    // The Return comes 100 s after the limit of 600,000 ms, so it cannot be what ended the
    // exercise.
    TestKey(13, 700000);
    StartLaufschrift();
    EXPECT_EQ(TheResults.AktBew.Sekunden, 600);
    EXPECT_EQ(TheResults.AktBew.AnschlLauf, 60);
    EXPECT_EQ(TheResults.AktBew.Anschlaege, 12);
    EXPECT_EQ(TheResults.AktBew.Min10, 1);
    EXPECT_EQ(Lines(TheResults.AktBew.FirstLine), (std::vector<std::string>{"abc de ", "fg ", "ab"}));
    EXPECT_EQ(TestKeysLeft(), 0u);
    EXPECT_FALSE(TestScriptExhausted());
    // 12 keystrokes in ten minutes are 1.2 a minute, shown as 1.
    EXPECT_TRUE(ScreenShows("  1 A/min"));
}

TEST_F(RunningTextTest, EscapeBeforeTenKeystrokesGivesNoEvaluation) {
    SetText({"abc de", "fg"});
    TypeAtOnce("abc");
    StartLaufschrift();
    EXPECT_EQ(TheResults.AktBew.Anschlaege, 0);
    EXPECT_EQ(TheSession.Saved, 1);
    EXPECT_EQ(Lines(TheAttempt.EinZeilen), (std::vector<std::string>{"abc"}));
    TypeAtOnce("");
    StartLaufschrift();
    EXPECT_EQ(TheAttempt.EinZeilen, nullptr) << "the next exercise discards them";
}

TEST_F(RunningTextTest, LongTypedLinesStayWithinTheTypedLine) {
    std::string line(79, 'a');
    SetText({line, "b"});
    // A blank where a letter is expected counts at every position.
    TypeAtOnce(std::string(79, ' ') + "y");
    StartLaufschrift();
    std::vector<std::string> lines = Recorded();
    ASSERT_EQ(lines.size(), 1u);
    // A wrong blank is stored with its two marks, which makes 79 * 3 = 237 bytes. The y typed for
    // the line end is error number 80, but it is stored bare as byte 238.
    EXPECT_EQ(lines[0].size(), 79u * 3 + 1);
    EXPECT_EQ(lines[0].substr(0, 6), "\x0F \x0E\x0F \x0E");
    EXPECT_EQ(lines[0].back(), 'y') << "the last key is stored, its marks find no room";
    EXPECT_EQ(TheAttempt.SummeFehler, 80);
}

// The ticker lines of the calibration test: every window of the row is
// unique within the text.
std::vector<std::string> CalibrationText() {
    std::vector<std::string> lines;
    // Ten tokens of four characters and nine blanks make 49, or 50 keystrokes with the line end.
    // Forty lines give 2000, more than the 1200 that the fastest run of four minutes needs, so the
    // text does not start over.
    for (int j = 0; j < 40; ++j) {
        std::string s;
        for (int k = 0; k < 10; ++k) {
            char token[8];
            snprintf(token, sizeof token, "t%02d%d", j, k);
            s += std::string(k ? " " : "") + token;
        }
        lines.push_back(s);
    }
    return lines;
}

// The number of keystrokes the ticker has presented when its row shows
// row: every character and the blank of every line end.
int TickerPosition(const std::string &row, const std::vector<std::string> &lines, int space) {
    int moved = 0;
    for (int j = 0; j < static_cast<int>(lines.size()); ++j) {
        for (int p = 0; p < static_cast<int>(lines[j].size()); ++p)
            for (int bs = 0; bs <= space + 1; ++bs) {
                ShowLauf(j, p, space, bs, -1, 0);
                if (DrawnRow(SHOWATY + DELTALINES) == row) return moved + p;
            }
        moved += static_cast<int>(lines[j].size()) + 1;
    }
    return -1;
}

struct CalibrationCase {
    const char *name;
    int speed;
};

void PrintTo(const CalibrationCase &c, std::ostream *os) { *os << c.name; }

class CalibrationTest : public RunningTextTest, public testing::WithParamInterface<CalibrationCase> {
protected:
    // Runs the ticker on a fresh trainer until Escape at stopAt; the time it
    // ended and the keystrokes it had presented.
    std::pair<long long, int> RunUntil(long long stopAt) {
        // Called by hand because one test runs the ticker twice. The TearDown that gtest calls
        // then belongs to the last SetUp.
        TearDown();
        SetUp();
        const int speed = GetParam().speed;
        SetText(CalibrationText());
        Speed(speed);
        TestDrawCosts({0, 20, 5, 15, 10, 20, 0, 10, 20, 3});
        TestKey(27, stopAt);
        StartLaufschrift();
        return {TestNow(), TickerPosition(TestRow(SHOWATY + DELTALINES), CalibrationText(), speed > 200)};
    }
};

TEST_P(CalibrationTest, HoldsTheSetSpeedWhateverDrawingCosts) {
    const int speed = GetParam().speed;
    auto [end0, position0] = RunUntil(60000);
    ASSERT_GE(position0, 0) << speed;
    auto [end1, position1] = RunUntil(240000);
    ASSERT_GE(position1, 0) << speed;
    // Both runs start alike, so the difference drops the lead-in of the text. At 60 a minute the
    // 180 s between them hold 180 keystrokes, and 2 % allow an error of 3.6.
    double rate = (position1 - position0) * 60000.0 / static_cast<double>(end1 - end0);
    EXPECT_NEAR(rate, speed, speed * 0.02) << speed;
}

INSTANTIATE_TEST_SUITE_P(Cases, CalibrationTest,
                         testing::Values(CalibrationCase{"Speed60", 60}, CalibrationCase{"Speed200", 200},
                                         CalibrationCase{"Speed220", 220}, CalibrationCase{"Speed300", 300}),
                         CaseName());

// Two long lines of the tokens t0000, t0001 ...: no line end within the
// first minutes at any speed, no shifted letter, and every window of the
// row unique.
std::vector<std::string> TokenText() {
    std::vector<std::string> lines(2);
    for (int k = 0; k < 400; ++k) {
        char token[8];
        snprintf(token, sizeof token, "t%04d", k);
        // Tokens 0 to 199 go to the first line, the rest to the second. A token and its blank take
        // six keystrokes, so a line has 1199 characters, about four minutes at 300 a minute.
        std::string &line = lines[k / 200];
        line += std::string(line.empty() ? "" : " ") + token;
    }
    return lines;
}

// The cells the text of TokenText has moved through the window when it
// shows row (cells: a keystroke each, two where a blank follows every
// character); nothing when no whole token is in sight.
std::optional<int> CellsMoved(const std::string &row, int cellsPerKey) {
    // Token n starts 6 * n keystrokes into the text, and its column is taken off: t0003 at column
    // 2 means 18 - 2 = 16 cells, or 36 - 2 = 34 with two cells a key. While the text enters, the
    // result is negative (-47 for t0000 at column 47), which is fine for differences. The bound
    // keeps the fourth digit inside the row.
    for (size_t i = 0; i + 4 * cellsPerKey < row.size(); ++i) {
        if (row[i] != 't') continue;
        int number = 0;
        bool digits = true;
        for (int d = 1; d <= 4; ++d) {
            char c = row[i + d * cellsPerKey];
            digits = digits && c >= '0' && c <= '9';
            number = number * 10 + (c - '0');
        }
        if (digits) return number * 6 * cellsPerKey - static_cast<int>(i);
    }
    return std::nullopt;
}

class TickerRateTest : public RunningTextTest, public testing::WithParamInterface<CalibrationCase> {};

// Every window of 30 s from the fifth second on, whatever the fraction of
// the wall-clock second at which the ticker starts, and whatever drawing
// costs: the rate stays within 1 % of the set one.
TEST_P(TickerRateTest, HoldsTheSetSpeedInEveryWindowFromTheFifthSecond) {
    const int speed = GetParam().speed;
    const int cellsPerKey = speed > 200 ? 2 : 1;
    // 300 a minute with two cells a key gives 60000 / 300 / 2 = 100 ms a cell, 60 gives 1000.
    const double cellMs = 60000.0 / speed / cellsPerKey;
    for (long long phase : {0, 1, 250, 500, 750, 999}) {
        TearDown();
        SetUp();
        SetText(TokenText());
        Speed(speed);
        TestAdvance(phase);
        TestDrawCosts({0, 20, 5, 15, 10, 20, 0, 10, 20, 3});
        // Each step's row and when it was on the screen.
        std::vector<std::pair<long long, int>> moves;
        // Runs whenever the screen is shown. A row goes into the list when its distance differs
        // from the last one, so drawing the same row again adds nothing and each entry keeps the
        // time of the first showing.
        TestWatchPresents([&] {
            std::optional<int> cells =
                CellsMoved(TestText(SHOWATX, SHOWATX + SHOWLEN - 1, SHOWATY + DELTALINES), cellsPerKey);
            if (cells && (moves.empty() || moves.back().second != *cells)) moves.push_back({TestNow() - phase, *cells});
        });
        TestKey(27, phase + 95000);
        StartLaufschrift();
        // The callback refers to the local list moves, so it must be taken off before this turn of
        // the loop ends.
        TestWatchPresents(nullptr);
        double worst = 0;
        size_t windows = 0;
        // j is the first step at least 30 s after step i and moves only forward, since the times
        // rise. The loop ends when the run holds no such step. If 30 cells of 1000 ms took 30,100
        // ms, the deviation is 30000 / 30100 - 1, about 0.33 %.
        for (size_t i = 0, j = 0; i < moves.size(); ++i) {
            if (moves[i].first < 5000) continue;
            while (j < moves.size() && moves[j].first < moves[i].first + 30000) ++j;
            if (j == moves.size()) break;
            double taken = static_cast<double>(moves[j].first - moves[i].first);
            double due = (moves[j].second - moves[i].second) * cellMs;
            worst = std::max(worst, std::abs(due / taken - 1));
            ++windows;
        }
        // With no window at all worst would stay 0 and pass. At 60 a minute the steps between 5 s
        // and 65 s start about 60 windows in the 95 s.
        EXPECT_GE(windows, 50u) << speed << " from phase " << phase;
        EXPECT_LE(worst, 0.01) << speed << " A/min from phase " << phase << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TickerRateTest,
                         testing::Values(CalibrationCase{"Speed60", 60}, CalibrationCase{"Speed120", 120},
                                         CalibrationCase{"Speed200", 200}, CalibrationCase{"Speed240", 240},
                                         CalibrationCase{"Speed300", 300}),
                         CaseName());

// The Shift of the text's first character takes its time like every
// later one's: the character after it stays two steps at the edge.
TEST_F(RunningTextTest, TheFirstCharactersShiftTakesItsTime) {
    SetText({"Ab cd", "ef"});
    Speed(60);
    std::vector<std::pair<char, long long>> edge;
    TestWatchPresents([&] {
        // Collects each new character in the first column of the window with the time it got
        // there. Equal neighbours would merge into one entry, but "Ab cd" has none.
        char c = static_cast<char>(TestChar(SHOWATX, SHOWATY + DELTALINES));
        if (edge.empty() || edge.back().first != c) edge.push_back({c, TestNow()});
    });
    // The A needs about 47 steps of 1 s to reach the edge, and the c follows 1 + 2 + 1 s later, so
    // 60 s are enough.
    TestKey(27, 60000);
    StartLaufschrift();
    TestWatchPresents(nullptr);
    std::string shown;
    for (auto &[c, at] : edge) shown += c;
    // Stops the test here if there are fewer than five entries, because the lines below read up to
    // edge[4].
    ASSERT_EQ(shown.substr(0, 5), " Ab c");
    EXPECT_EQ(edge[2].second - edge[1].second, 1000) << "A";
    EXPECT_EQ(edge[3].second - edge[2].second, 2000) << "b and the Shift of A";
    EXPECT_EQ(edge[4].second - edge[3].second, 1000) << "the blank";
}

} // namespace
