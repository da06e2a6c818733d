// Whatever the learner types, the typed line and its marks stay within
// EinZeile (the sanitizer build checks every byte written).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "attempt.h"
#include "evaluation.h"
#include "exercise_fixture.h"
#include "mainscreen.h"
#include "runningtext.h"
#include "settings.h"
#include "typing.h"

namespace {

// The parameter is the seed of the random keys.
class TypedLineBoundsTest : public ExerciseTest, public testing::WithParamInterface<unsigned> {};
using RunningTextBoundsTest = TypedLineBoundsTest;

std::string SeedName(const testing::TestParamInfo<unsigned> &p) { return "seed" + std::to_string(p.param); }

// Keys that stress the comparison: separators, Backspace, Return, wrong
// letters and Shift characters.
std::string RandomKeys(unsigned seed, size_t n) {
    static const char keys[] = "abcde ,.-;:!?\r\b\bxyzABC\x84\x15";
    std::mt19937 gen(seed);
    std::uniform_int_distribution<size_t> pick(0, sizeof keys - 2);
    std::string s;
    for (size_t k = 0; k < n; ++k) s += keys[pick(gen)];
    return s;
}

void ExpectBoundedLines(const Zeile *z) {
    for (; z; z = z->Next) EXPECT_LT(strlen(z->Text), sizeof TheAttempt.EinZeile);
}

// One run of random keys per seed, with settings that vary by seed.
TEST_P(TypedLineBoundsTest, TypingExercise) {
    const unsigned seed = GetParam();
    SetText({"abc, de. fgh", "a", std::string(79, 'b'), ""}, seed % 2 ? 4 : 1);
    SetSwitch(Switch::CopyOnly, seed % 3 != 0);
    SetSwitch(Switch::Correction, seed % 4 < 2);
    ChooseMaxErrors(1 + seed % 6 - 1);
    SetReturnEndsLine(1 + seed % 2 == 2);
    TestType(RandomKeys(seed, 3000));
    TestKey(27);
    TestKey(13);
    StartText(0);
    ExpectBoundedLines(TheAttempt.EinZeilen);
    ExpectBoundedLines(TheResults.AktBew.FirstLine);
}

TEST_P(RunningTextBoundsTest, RunningText) {
    SetText({std::string(79, 'a'), "b, c.", ""});
    for (unsigned char c : RandomKeys(GetParam(), 3000)) TestKey(c, 1);
    TestKey(27, 1);
    TestKey(13);
    StartLaufschrift();
    ExpectBoundedLines(TheAttempt.EinZeilen);
    ExpectBoundedLines(TheResults.AktBew.FirstLine);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TypedLineBoundsTest, testing::Range(1u, 25u), SeedName);
INSTANTIATE_TEST_SUITE_P(Seeds, RunningTextBoundsTest, testing::Range(1u, 9u), SeedName);

} // namespace
