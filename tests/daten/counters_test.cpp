#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "attempt.h"
#include "counters.h"
#include "exercise.h"
#include "exercise_fixture.h"
#include "mainscreen.h"

namespace {

using CountersTest = ExerciseTest;

TEST_F(CountersTest, SeparatorsEndWords) {
    for (int c = 0; c < 256; ++c) {
        bool sep = std::string("\r !,-.:;?").find(static_cast<char>(c)) != std::string::npos && c != 0;
        EXPECT_EQ(SatzZeichen(static_cast<char>(c)), sep ? 1 : 0) << c;
    }
}

TEST_F(CountersTest, ShiftNeededForGermanKeyboard) {
    struct Case {
        int c;
        int shift;
    };
    const Case cases[] = {
        {'a', 0}, {'z', 0}, {'5', 0}, {'+', 0}, {'#', 0}, {'<', 0}, {'^', 0}, {0x84, 0}, {0x94, 0},
        {0x81, 0}, {0xE1, 0}, {' ', 0}, {',', 0}, {'-', 0}, {'.', 0}, {'0', 0}, {'9', 0},
        {8, 0}, {9, 0}, {10, 0}, {13, 0},
        {'A', 1}, {'Z', 1}, {'!', 1}, {'/', 1}, {'?', 1}, {'_', 1}, {0x8E, 1}, {0x99, 1}, {0x9A, 1},
        {21, 1}, {'*', 1}, {'"', 1}, {':', 1}, {'@', 1}, {'`', 1}, {'{', 1}, {'~', 1}, {0x7F, 1},
        {0x80, 1}, {0xFF, 1}, {0xAE, 1}, {0, 1}, {1, 1}, {27, 1}, {'>', 1}, {'=', 1},
    };
    for (const Case &k : cases) EXPECT_EQ(Umgeschalten(static_cast<char>(k.c)), k.shift) << k.c;
}

TEST_F(CountersTest, ShiftRunsAddTheirPresses) {
    struct Case {
        const char *typed;
        int strokes;
        int openRun;
    };
    const Case cases[] = {
        {"Das", 4, 0},    {"ABC d", 7, 0}, {"AB c", 6, 0}, {"ABCDEF g", 10, 0},
        {"abc", 3, 0},    {"aBC", 3, 2},   {"\x8E" "rger", 6, 0},
    };
    for (const Case &k : cases) {
        int count = 0, run = 0;
        for (const char *p = k.typed; *p; ++p) CountStroke(static_cast<unsigned char>(*p), count, run);
        EXPECT_EQ(count, k.strokes) << k.typed;
        EXPECT_EQ(run, k.openRun) << k.typed;
    }
}

TEST_F(CountersTest, InsertErrorsMarksLeftOutWords) {
    SetText({"x, y, z."});
    strcpy(TheAttempt.EinZeile, "x, z.");
    EXPECT_EQ(InsertErrors(3, 3, 3, 5), 0);
    EXPECT_STREQ(TheAttempt.EinZeile, "x, z.");
    EXPECT_EQ(TheAttempt.Fehler, 0);

    EXPECT_EQ(InsertErrors(4, 6, 3, 5), 2);
    EXPECT_STREQ(TheAttempt.EinZeile, "x, \x0F__\x0Ez.");
    EXPECT_EQ(TheAttempt.Fehler, 2);
    EXPECT_EQ(TheAttempt.SummeFehler, 2);
}

TEST_F(CountersTest, InsertErrorsCountsButDoesNotOverflowTheLine) {
    SetText({"x, y, z."});
    std::string full(EINZEILE_MAX - 2, 'q');
    strcpy(TheAttempt.EinZeile, full.c_str());
    EXPECT_EQ(InsertErrors(4, 6, 3, EINZEILE_MAX - 2), 2);
    EXPECT_EQ(std::string(TheAttempt.EinZeile), full);
    EXPECT_EQ(TheAttempt.Fehler, 2);
}

TEST_F(CountersTest, RealignmentFindsTheSeparatorAheadOrBehind) {
    struct Case {
        const char *text;
        int c, i;
        int wantI, wantWortfehler;
    };
    const Case cases[] = {
        {"abc def", ' ', 2, 3, 1},   // one character left out, no word
        {"ab cd", ' ', 3, 2, 1},     // one character too many
        {"ab cd ef", ',', 2, 2, 0},  // nothing within reach: the word count starts afresh
        {"x, y, z.", '.', 4, 7, 0},  // found, but at most d positions are left
        {"ab", ' ', 0, 0, 0},        // at the start of the line there is no search
    };
    for (const Case &k : cases) {
        strcpy(TheAttempt.EinZeile, "");
        int i = k.i, w = 0, wortfehler = 1;
        Realign(k.text, k.c, i, w, static_cast<int>(strlen(k.text)), wortfehler, false);
        EXPECT_EQ(i, k.wantI) << k.text;
        EXPECT_EQ(wortfehler, k.wantWortfehler) << k.text;
    }
}

TEST_F(CountersTest, LineEndComparison) {
    struct Case {
        const char *text;
        bool drill;
        const char *typed;
        int errors;
        const char *recorded;
    };
    const Case cases[] = {
        {"ab cd", false, "abx c", 2, "ab\x0Fx\x0E c\x0F \x0E"},
        {"ab cd", false, "ab cdxy", 1, "ab cd\x0Fx\x0Ey"},
        {"ab cd", true, "ab cdxy", 2, "ab cd\x0Fx\x0E\x0Fy\x0E"},
        {"abc def", false, "ab defx", 1, "ab\x0F \x0E" "def"},
        {"ab cd ef", false, "ab,cx ef", 2, "ab\x0F,\x0E" "c\x0Fx\x0E ef"},
        {"ab cd ef", false, "ab cxy ef", 1, "ab c\x0Fx\x0Ey ef"},
        {"ab cd ef", true, "ab cxy ef", 3, "ab c\x0Fx\x0E\x0Fy\x0E\x0F \x0E" "ef"},
        // The typed length bounds the search here: no left-out words are found.
        {"x, y, z.", false, "x, z.", 2, "x, \x0Fz\x0E\x0F.\x0E"},
        // Typed on to the length of the text, the two left-out words are found
        // and go in before the full stop, which is marked all the same.
        {"x, y, z.", false, "x, z.   ", 4, "x, \x0Fz\x0E\x0F__\x0E\x0F.\x0E"},
        {"abc", false, "abc", 0, "abc"},
        {"", false, "xyz", 1, "\x0Fx\x0Eyz"},
    };
    for (const Case &k : cases) {
        SetText({k.text, "zz"}, k.drill ? 2 : -1);
        strcpy(TheAttempt.EinZeile, k.typed);
        TheAttempt.Fehler = 7;
        EXPECT_EQ(ZaehleFehler(0, static_cast<int>(strlen(k.typed))), k.errors) << k.text << " / " << k.typed;
        EXPECT_EQ(TheAttempt.Fehler, k.errors);
        EXPECT_EQ(std::string(TheAttempt.EinZeile), std::string(k.recorded)) << k.text << " / " << k.typed;
        EXPECT_EQ(TheAttempt.SummeFehler, 0) << "the caller adds the line's errors";
    }
}

TEST_F(CountersTest, LineEndComparisonComparesOnlyTheGivenLength) {
    SetText({"abcdef", "zz"});
    strcpy(TheAttempt.EinZeile, "abcxyz");
    EXPECT_EQ(ZaehleFehler(0, 3), 0);
    EXPECT_STREQ(TheAttempt.EinZeile, "abc");
}

// A comparison longer than the typed line may mark left-out words before
// the last typed separator; that separator is still marked, not overwritten.
TEST_F(CountersTest, LineEndComparisonPastTheTypedEndKeepsTheSeparator) {
    SetText({"xa,b c", "zz"}, 2);
    strcpy(TheAttempt.EinZeile, "xa ");
    EXPECT_EQ(ZaehleFehler(0, 7), 3);
    EXPECT_EQ(std::string(TheAttempt.EinZeile), "xa\x0F_\x0E\x0F \x0E\x0F \x0E");
}

TEST_F(CountersTest, MarksThatDoNotFitAreCountedButNotStored) {
    // A typed line of wrong characters as long as EinZeile can hold.
    std::string text(79, 'a');
    SetText({text, "zz"}, 2);
    strcpy(TheAttempt.EinZeile, std::string(100, 'x').c_str());
    EXPECT_EQ(ZaehleFehler(0, 100), 100);
    // 100 characters leave room for the marks of 69 of them.
    std::string marked;
    for (int k = 0; k < 69; ++k) marked += "\x0Fx\x0E";
    EXPECT_EQ(std::string(TheAttempt.EinZeile), marked + std::string(31, 'x'));
}

} // namespace
