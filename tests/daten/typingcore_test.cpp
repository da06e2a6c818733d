/*
 * These tests hand keys straight to TakeKey, without the loop that reads the keyboard and draws.
 * Each case builds a TypingRun, feeds it some keys, and then checks one more key by its result,
 * the list of things to show, the typed line and the error total. The attempt and the settings are
 * shared globals, so both are prepared before the first key.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "attempt.h"
#include "counters.h"
#include "exercise_fixture.h"
#include "settings.h"
#include "testbackend.h"
#include "texts.h"
#include "typingcore.h"

namespace {

// The typed line still contains the key that ended it or took a character back, so the expected
// text can close with a blank, "\r", "\b" or "\x1b".
struct CoreCase {
    const char *name;
    bool korr;
    int maxFehler;
    const char *before;  // keys taken first
    int key;
    KeyResult result;
    std::vector<Shown::Kind> shown;
    const char *line;    // the typed line afterwards
    int errors;          // all errors afterwards
};

void PrintTo(const CoreCase &c, std::ostream *os) { *os << c.name; }

class TypingCoreTest : public ExerciseTest, public testing::WithParamInterface<CoreCase> {};

// A key goes into the attempt and comes back as what the screen is to
// show; the rules themselves draw nothing and read no key.
TEST_P(TypingCoreTest, OneKeyTakenIntoTheAttempt) {
    const CoreCase &k = GetParam();
    SetText({"ab cd", "x"});
    TheSettings.MaxFehler = k.maxFehler;
    TypingRun r{};
    r.flag_korr = k.korr;
    r.text = TheText.TextZeile[0];
    r.l = static_cast<int>(strlen(r.text));
    for (const char *p = k.before; *p; ++p) TakeKey(r, static_cast<unsigned char>(*p), 1, 1000);
    // The earlier keys are already taken, so any difference from this picture would come from the
    // key under test.
    const std::string screen = DrawnRow(SHOWLINE) + DrawnRow(1);
    // The z is bait: had TakeKey read the keyboard, the queue would be empty afterwards.
    TestKey('z');
    KeyOutcome o = TakeKey(r, k.key, 2, 2000);
    EXPECT_EQ(o.result, k.result);
    std::vector<Shown::Kind> kinds;
    for (const Shown &s : o.shown) kinds.push_back(s.kind);
    EXPECT_EQ(kinds, k.shown);
    EXPECT_STREQ(TheAttempt.EinZeile, k.line);
    EXPECT_EQ(TheAttempt.SummeFehler, k.errors);
    EXPECT_EQ(r.t, 2);
    EXPECT_EQ(DrawnRow(SHOWLINE) + DrawnRow(1), screen) << "nothing drawn";
    EXPECT_EQ(TestKeysLeft(), 1u) << "no key read";
}

// The zero ends the array as a string, which EXPECT_STREQ needs.
const char Marked[] = {ERR_START, 'x', ERR_END, 0};

// Past the limit the typed line is emptied but the total keeps its error. Correction mode reports
// no error for the x, since the line has not ended yet.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypingCoreTest,
    testing::Values(
        CoreCase{"RightKeyEchoes", false, 0, "", 'a', KeyResult::Next, {Shown::Echo}, "a", 0},
        CoreCase{"WrongKeyBeepsMarksAndCounts", false, 2, "", 'x', KeyResult::Next,
                 {Shown::Beep, Shown::ErrorEcho, Shown::Errors}, Marked, 1},
        CoreCase{"PastTheLimitTheLineStartsAgain", false, 0, "", 'x', KeyResult::Next,
                 {Shown::Beep, Shown::ErrorEcho, Shown::Errors, Shown::TypedLine}, "", 1},
        CoreCase{"CorrectionEchoesAWrongKey", true, 0, "", 'x', KeyResult::Next, {Shown::Echo}, "x", 0},
        CoreCase{"CorrectionTakesAKeyBack", true, 0, "a", 8, KeyResult::Next, {Shown::Rubout}, "a\b", 0},
        CoreCase{"BlankEndsTheLine", false, 0, "ab cd", ' ', KeyResult::LineEnd, {}, "ab cd ", 0},
        CoreCase{"ReturnEndsTheLineWithABeep", false, 0, "ab cd", 13, KeyResult::LineEnd, {Shown::Beep}, "ab cd\r", 0},
        CoreCase{"EscapeStops", false, 0, "a", 27, KeyResult::Stop, {}, "a\x1b", 0}),
    CaseName());

} // namespace
