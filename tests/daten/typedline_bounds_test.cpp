// Whatever the learner types, the typed line and its marks stay within
// EinZeile (the sanitizer build checks every byte written).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "exercise_fixture.h"

namespace {

using TypedLineBoundsTest = ExerciseTest;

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
    for (; z; z = z->Next) EXPECT_LT(strlen(z->Text), sizeof EinZeile);
}

TEST_F(TypedLineBoundsTest, TypingExercise) {
    for (unsigned seed = 1; seed <= 24; ++seed) {
        TearDown();
        SetUp();
        SetText({"abc, de. fgh", "a", std::string(79, 'b'), ""}, seed % 2 ? 4 : 1);
        Check(1, seed % 3 != 0);
        Check(3, seed % 4 < 2);
        Choose(6, 1 + seed % 6);
        Choose(10, 1 + seed % 2);
        TestType(RandomKeys(seed, 3000));
        TestKey(27);
        TestKey(13);
        StartText(0);
        ExpectBoundedLines(EinZeilen);
        ExpectBoundedLines(AktBew.FirstLine);
    }
}

TEST_F(TypedLineBoundsTest, RunningText) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        TearDown();
        SetUp();
        SetText({std::string(79, 'a'), "b, c.", ""});
        for (unsigned char c : RandomKeys(seed, 3000)) TestKey(c, 1);
        TestKey(27, 1);
        TestKey(13);
        StartLaufschrift();
        ExpectBoundedLines(EinZeilen);
        ExpectBoundedLines(AktBew.FirstLine);
    }
}

} // namespace
