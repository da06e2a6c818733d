/*
 * These tests run whole typing exercises from scripted input. A test sets a text and its switches,
 * queues the keys, and calls StartText, which takes them from the queue until Escape or the time
 * limit ends the run. What is checked afterwards is the recorded lines, the error and keystroke
 * totals, the settings, the screen cells and the bells. A run of fewer than ten keystrokes leaves
 * its lines in TheAttempt, while a longer one hands them to TheResults.AktBew and shows an
 * evaluation box. The keys must be queued before StartText, and the text position carries over
 * from one run to the next.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "attempt.h"
#include "colours.h"
#include "counters.h"
#include "evaluation.h"
#include "exercise_fixture.h"
#include "keyboard.h"
#include "keytally.h"
#include "mainscreen.h"
#include "settings.h"
#include "support.h"
#include "texts.h"
#include "typing.h"
#include "velmor20.h"

namespace {

// Recorded looks in TheAttempt first, because a run without an evaluation keeps its lines there.
// After an evaluated run that list is empty and the lines hang on the current record.
class TypingTest : public ExerciseTest {
protected:
    // Types keys, then Escape, and confirms an evaluation box if one comes.
    void Type(const std::string &keys) {
        TestType(keys);
        // Escape ends the run and records the line begun last, even an empty one. This is why most
        // expected lists close with an empty string when the keys finish their last line.
        TestKey(27);
        // The Return answers the evaluation box, which comes only from ten keystrokes on. After a
        // shorter run it stays queued, so the loop below drains it before a second Type in the
        // same test.
        TestKey(13);
        StartText(0);
        while (TestKeysLeft()) getch();
    }

    // The lines recorded by the last run, oldest first, wherever they went.
    static std::vector<std::string> Recorded() { return Lines(TheAttempt.EinZeilen ? TheAttempt.EinZeilen : TheResults.AktBew.FirstLine); }
};

// In the recorded text 0x0F opens and 0x0E closes a marked error. The strokes differ from the
// number of keys: "Das " has four keys but counts 5 because of the capital, and "\bab " has four
// but counts 3 because the Backspace adds nothing.
struct CompareCase {
    const char *text;
    bool drill;
    bool korr;
    const char *keys;
    int errors;
    const char *recorded;
    int strokes;
};

// Shown in the test's description and its failures.
void PrintTo(const CompareCase &c, std::ostream *os) { *os << '"' << c.text << "\" typed as \"" << c.keys << '"'; }

// Some literals are split after \x0E because a hex escape swallows the hex digits that follow it,
// so "\x0Ec" would be a single character. Outside a drill a wrong word can cost one error: "ab cxy
// ef " marks only the x, while the drill case also marks the y and the blank, for 3. In "x, z. "
// two marked underscores stand for characters that were not typed, which makes 4 errors from only
// 6 keystrokes.
const CompareCase CompareCases[] = {
        {"ab cd ef", false, false, "ab cx ef ", 1, "ab c\x0Fx\x0E ef", 9},
        {"ab cd ef", false, false, "ab,cx ef ", 2, "ab\x0F,\x0E" "c\x0Fx\x0E ef", 9},
        {"ab cd ef", false, true, "ab,cx ef ", 2, "ab\x0F,\x0E" "c\x0Fx\x0E ef", 9},
        {"ab cd ef", false, false, "ab cxy ef ", 1, "ab c\x0Fx\x0Ey ef", 10},
        {"ab cd ef", true, false, "ab cxy ef ", 3, "ab c\x0Fx\x0E\x0Fy\x0E\x0F \x0E" "ef", 10},
        {"abc def", false, false, "ab def ", 1, "ab\x0F \x0E" "def", 7},
        {"x, y, z.", false, false, "x, z. ", 4, "x, \x0Fz\x0E\x0F__\x0E\x0F.\x0E", 6},
        {"x, y, z.", false, true, "x, z.    ", 4, "x, \x0Fz\x0E\x0F__\x0E\x0F.\x0E", 9},
        {"ab cd", false, false, "abx cd ", 1, "ab\x0Fx\x0E cd", 7},
        {"ab cd", false, true, "abx c ", 2, "ab\x0Fx\x0E c\x0F \x0E", 6},
        {"ab cd", false, true, "ab cdxy ", 1, "ab cd\x0Fx\x0Ey", 8},
        {"abc def", false, true, "ab defx ", 1, "ab\x0F \x0E" "def", 8},
        {"abc def", false, false, "ab defx ", 2, "ab\x0F \x0E" "def\x0Fx\x0E", 8},
        {"ab cd", false, false, "ab\rcd ", 1, "ab\x0F\r\x0E" "cd", 6},
        {"ab cd", true, false, "xy cd ", 2, "\x0Fx\x0E\x0Fy\x0E cd", 6},
        {"ab cd", false, false, "xy cd ", 1, "\x0Fx\x0Ey cd", 6},
        {"Das", false, false, "Das ", 0, "Das", 5},
        {"ABC d", false, false, "ABC d ", 0, "ABC d", 8},
        {"ABC", false, false, "AB\bC ", 0, "ABC", 7},
        {"ab", false, false, "\bab ", 0, "ab", 3},
};

class CompareTest : public TypingTest, public testing::WithParamInterface<CompareCase> {};

// The text and the keys, letters and digits only, with the case's place in
// the table.
std::string CompareName(const testing::TestParamInfo<CompareCase> &p) {
    // Test names may hold only letters, digits and underscores, and must be unique. Dropping the
    // other characters makes cases collide: "ab cx ef " and "ab,cx ef " both become
    // "abcdef_abcxef", so the index keeps them apart as _0 and _1.
    std::string name;
    for (const char *s : {p.param.text, "_", p.param.keys})
        for (; *s; ++s)
            if (isalnum(static_cast<unsigned char>(*s)) || *s == '_') name += *s;
    return name + "_" + std::to_string(p.index);
}

TEST_P(CompareTest, ComparesEveryKeyWithTheText) {
    const CompareCase &k = GetParam();
    // The second line gives the run somewhere to go after the blank that ends the first. Escape
    // then closes that line while it is still empty, hence exactly two recorded lines.
    SetText({k.text, "zz"}, k.drill ? 2 : -1);
    // The table's highest error count is 4, so a limit of 5 keeps a line from starting again in
    // the middle of a case.
    ChooseMaxErrors(5);
    SetSwitch(Switch::Correction, k.korr);
    Type(k.keys);
    std::vector<std::string> lines = Recorded();
    ASSERT_EQ(lines.size(), 2u) << k.keys;
    EXPECT_EQ(lines[0], k.recorded) << k.text << " / " << k.keys;
    EXPECT_EQ(lines[1], "") << "the line Escape ended";
    EXPECT_EQ(TheAttempt.SummeFehler, k.errors) << k.text << " / " << k.keys;
    EXPECT_EQ(TheAttempt.Anschlaege, k.strokes) << k.text << " / " << k.keys;
}

INSTANTIATE_TEST_SUITE_P(Cases, CompareTest, testing::ValuesIn(CompareCases), CompareName);

// A loaded line longer than the input row comes as lines that fit: typed
// exactly, each ends without an error, and the record holds what was typed.
TEST_F(TypingTest, ALongLoadedLineIsTypedAsTheLinesItWasWrappedInto) {
    TempDir dir;
    // 67 letters, a blank and three letters make 71 characters. With " cccc" the loaded line has
    // 76, so it is broken at the blank before "cccc".
    const std::string first = std::string(67, 'a') + " bbb";
    dir.File("LANG.VMT", first + " cccc\nzz\n");
    ReadTextFile(dir.path().c_str(), "LANG.VMT");
    ChooseMaxErrors(5);
    // The blank at the break now serves as the key that ends the first wrapped line. The strokes
    // are therefore 71 + 1 + 4 + 1 = 77.
    Type(first + " cccc ");
    EXPECT_EQ(Recorded(), (std::vector<std::string>{first, "cccc", ""}));
    EXPECT_EQ(TheAttempt.SummeFehler, 0);
    EXPECT_EQ(TheAttempt.Anschlaege, 77);
    FreeText();
}

// A key that is taken back leaves the total as well. The A counts 2, the x and its Backspace
// cancel out, and b, blank, c, d and the final blank add 5, which makes 7.
TEST_F(TypingTest, CorrectionModeBackspaceTakesBackTheErasedKey) {
    SetText({"Ab cd", "zz"});
    SetSwitch(Switch::Correction, true);
    Type("Ax\bb cd ");
    EXPECT_EQ(Recorded()[0], "Ab cd");
    EXPECT_EQ(TheAttempt.SummeFehler, 0);
    EXPECT_EQ(TheAttempt.Anschlaege, 7);

    // The first run moved on to "zz", and a new run starts where the last one stopped, so the
    // position has to be set back. Then A counts 2 and the erased b nothing.
    TheText.AktZeile = 0;
    Type("Ab\b");
    EXPECT_EQ(TheAttempt.Anschlaege, 2);
    EXPECT_EQ(Recorded().back(), "A");
}

// Correction mode judges a line when it ends, because the learner may still erase a key. Until
// then the wrong x has the normal input colour and rings no bell. Escape ends the line too, so the
// error appears in the record and in the total.
TEST_F(TypingTest, NothingIsMarkedOnScreenInCorrectionMode) {
    SetText({"ab cd", "zz"});
    SetSwitch(Switch::Correction, true);
    TestType("ax");
    TestKey(27);
    StartText(0);
    EXPECT_EQ(TestText(SHOWATX, SHOWATX + 1, SHOWLINE), "ax");
    EXPECT_EQ(TestAttr(SHOWATX + 1, SHOWLINE) & 0x0F, Scheme().InputFG);
    EXPECT_EQ(TestBells(), 0);
    EXPECT_EQ(Recorded().back(), "a\x0Fx\x0E");
    EXPECT_EQ(TheAttempt.SummeFehler, 1);
}

TEST_F(TypingTest, WrongKeyShowsInErrorColourWithBeepAndCounters) {
    SetText({"ab cd", "zz"});
    // With a limit of 2 the line stays on the screen after one error. At limit zero it would start
    // again and the x would be gone before its colour could be read.
    ChooseMaxErrors(2);
    TestType("ab c");
    TestKey('x');
    // The second argument is the time in milliseconds at which the key arrives. The status row
    // still shows time 0 because it was drawn before the wait for this key.
    TestKey(27, 1000);
    StartText(0);
    EXPECT_EQ(TestChar(SHOWATX + 4, SHOWLINE), 'x');
    EXPECT_EQ(TestAttr(SHOWATX + 4, SHOWLINE) & 0x0F, Scheme().FehlerCol);
    EXPECT_EQ(TestAttr(SHOWATX + 3, SHOWLINE) & 0x0F, Scheme().InputFG);
    EXPECT_EQ(TestBells(), 1);
    EXPECT_EQ(TestText(65, 79, 1), "Fehler:  1 S  1");
    EXPECT_EQ(TestText(39, 63, 1), "Zeit:   0 Anschl\x84ge:    5");
}

// The Return is typed where the text has an i and is kept as a marked error. Drawn again, it must
// fill one cell as a blank and the marks none: four cells of margin, eight letters, one blank,
// "jk" and five blanks fill columns 1 to 20.
TEST_F(TypingTest, ReturnKeptInTheLineTakesOneCellWhenTheLineIsRedrawn) {
    SetText({"abcdefghijkl", "zz"});
    SetSwitch(Switch::Correction, true);
    Type("abcdefgh\rjk");
    EXPECT_EQ(Recorded()[0], "abcdefgh\x0F\r\x0E" "jk");
    kbhit();
    EXPECT_EQ(TestText(1, 20, SHOWLINE), "    abcdefgh jk     ");
}

// A blank has no foreground to colour, so an error colour alone could not be seen on it. Only the
// screen shows the underscore; the record keeps the blank itself between its marks.
TEST_F(TypingTest, ErrorBlankShowsAsUnderscore) {
    SetText({"abc def", "zz"});
    ChooseMaxErrors(5);
    TestType("ab ");
    TestKey(27, 1000);
    StartText(0);
    EXPECT_EQ(TestChar(SHOWATX + 2, SHOWLINE), '_');
    EXPECT_EQ(TestAttr(SHOWATX + 2, SHOWLINE) & 0x0F, Scheme().FehlerCol);
}

TEST_F(TypingTest, ErrorLimitZeroRestartsTheLineAtOnce) {
    SetText({"abc def", "zz"});
    // The x breaks the limit, so the attempt "ax" is recorded at once and the next key already
    // belongs to a new attempt. No blank is needed between the two. The error of the abandoned
    // attempt stays in the total.
    Type("axabc def ");
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"a\x0Fx\x0E", "abc def", ""}));
    EXPECT_EQ(TheAttempt.SummeFehler, 1);
    EXPECT_EQ(TestBells(), 1);
}

TEST_F(TypingTest, ErrorLimitAboveZeroAllowsThatManyErrors) {
    SetText({"abcd", "zz"}, 2);
    ChooseMaxErrors(2);  // 2 errors
    ChooseRepeats(1);  // typed twice
    // Two errors are within the limit, so "xycd " counts as the first pass. In the second pass the
    // z is the third error and starts the line again, and "abcd " completes it. The text is a
    // drill, so x and y count separately although they stand in one word.
    Type("xycd " "xyz" "abcd ");
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"\x0Fx\x0E\x0Fy\x0E" "cd", "\x0Fx\x0E\x0Fy\x0E\x0Fz\x0E", "abcd", ""}));
}

TEST_F(TypingTest, NurAbschreibenNeverRepeatsAndNeverBeeps) {
    SetText({"abc def", "zz"});
    SetSwitch(Switch::CopyOnly, true);
    // No error limit is chosen here, yet neither x restarts the line as it does in
    // ErrorLimitZeroRestartsTheLineAtOnce. Copying only counts and marks the errors.
    Type("axc dxf zz ");
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"a\x0Fx\x0E" "c d\x0Fx\x0E" "f", "zz", ""}));
    EXPECT_EQ(TheAttempt.SummeFehler, 2);
    EXPECT_EQ(TestBells(), 0);
}

// Block decides what a failed attempt costs: all the passes of the line again, or just the failed
// one.
struct RepetitionCase {
    const char *name;
    bool block;
    const char *keys;
    std::vector<std::string> lines;
};

void PrintTo(const RepetitionCase &c, std::ostream *os) { *os << c.name; }

class RepetitionTest : public TypingTest, public testing::WithParamInterface<RepetitionCase> {};

// Both cases fail on the third pass with "ax". In block mode the passes made before are lost and
// "ab" is due three more times; otherwise one more "ab" completes the line.
TEST_P(RepetitionTest, WithAndWithoutBlockMode) {
    const RepetitionCase &k = GetParam();
    SetText({"ab", "cd"});
    ChooseRepeats(2);  // two repetitions: three attempts a line
    SetSwitch(Switch::Block, k.block);
    Type(k.keys);
    EXPECT_EQ(Recorded(), k.lines);
    EXPECT_EQ(TheAttempt.SummeFehler, 1);
    EXPECT_EQ(TheText.AktZeile, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepetitionTest,
    testing::Values(RepetitionCase{"BlockStartsAgain", true, "ab ab ax" "ab ab ab cd ",
                                   {"ab", "ab", "a\x0Fx\x0E", "ab", "ab", "ab", "cd", ""}},
                    RepetitionCase{"LineRepeatsOnce", false, "ab ab ax" "ab cd ",
                                   {"ab", "ab", "a\x0Fx\x0E", "ab", "cd", ""}}),
    CaseName());

TEST_F(TypingTest, FailedLineInCorrectionModeRepeats) {
    SetText({"ab", "cd"});
    SetSwitch(Switch::Correction, true);
    ChooseRepeats(1);
    SetSwitch(Switch::Block, true);
    // The blank after "ax" is needed, because correction mode finds the error only when the line
    // ends. Block mode then asks for both passes of "ab" again.
    Type("ab ax " "ab ab cd ");
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"ab", "a\x0Fx\x0E", "ab", "ab", "cd", ""}));
    EXPECT_EQ(TheAttempt.SummeFehler, 1);
}

struct LineEndCase {
    const char *name;
    int choice;  // 1 blank, 2 Return
    int key;
    int bells;
};

void PrintTo(const LineEndCase &c, std::ostream *os) { *os << c.name; }

class LineEndTest : public TypingTest, public testing::WithParamInterface<LineEndCase> {};

// Blank and Return both end the line, whichever is chosen; the wrong one only beeps. The c typed
// afterwards proves that the next line was reached. Four keystrokes bring no evaluation box, so no
// Return is queued.
TEST_P(LineEndTest, KeyBeepsWhenNotTheChosenOne) {
    const LineEndCase &k = GetParam();
    SetText({"ab", "cd"});
    SetReturnEndsLine(k.choice == 2);
    TestType("ab");
    TestKey(k.key);
    TestType("c");
    TestKey(27);
    StartText(0);
    EXPECT_EQ(TestBells(), k.bells);
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"ab", "c"})) << "the line ends either way";
    EXPECT_EQ(TheSettings.CRTaste, k.choice - 1);
    EXPECT_EQ(TheAttempt.SummeFehler, 0);
    EXPECT_EQ(TheAttempt.AktTally.Falsch[static_cast<unsigned char>(' ')], 0) << "the key statistics count no miss where the exercise counts no error";
}

INSTANTIATE_TEST_SUITE_P(Cases, LineEndTest,
                         testing::Values(LineEndCase{"BlankChosenBlankTyped", 1, ' ', 0},
                                         LineEndCase{"BlankChosenReturnTyped", 1, 13, 1},
                                         LineEndCase{"ReturnChosenReturnTyped", 2, 13, 0},
                                         LineEndCase{"ReturnChosenBlankTyped", 2, ' ', 1}),
                         CaseName());

TEST_F(TypingTest, AfterTheLastLineComesTheFirst) {
    SetText({"ab", "cd"});
    TheText.AktZeile = 1;
    Type("cd ab cd ");
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"cd", "ab", "cd", ""}));
    EXPECT_EQ(TheAttempt.SummeFehler, 0);
    EXPECT_EQ(TheText.AktZeile, 0) << "the next run starts where this one stopped";
}

// The limit is tested against the clock before the wait for a key, so it takes effect on the key
// that follows. The c still counts although it arrives at exactly 600 s. The d is read but not
// taken into the line, which leaves the e as the one key in the queue.
TEST_F(TypingTest, TenMinuteLimitActsOnTheFirstKeyReadAfter600Seconds) {
    SetText({"abcdef", "zz"});
    SetSwitch(Switch::TenMinutes, true);
    TestKey('a');
    TestKey('b', 599999);
    TestKey('c', 600000);  // the time before waiting for it was 599 s
    TestKey('d', 600500);  // before waiting for it 600 s had passed
    TestKey('e', 601000);
    StartText(0);
    EXPECT_EQ(TheAttempt.Anschlaege, 3);
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(TestKeysLeft(), 1u);
    // This proves that the limit ended the run, not a script that ran out of keys.
    EXPECT_FALSE(TestScriptExhausted());
}

TEST_F(TypingTest, WithoutTheLimitTheExerciseRunsOn) {
    SetText({"abcdef", "zz"});
    TestKey('a');
    TestKey('b', 700000);
    TestKey(27, 800000);
    StartText(0);
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"ab"}));
}

// An empty text means free writing: nothing is compared, so no key can be an error.
TEST_F(TypingTest, FreeWritingEndsLinesAndWrapsAtTheLastBlank) {
    SetText({""});
    // Sixty letters, a blank and ten letters make 71 characters, which still fit. The c would be
    // the 72nd, so the line breaks at its last blank and "bbbbbbbbbb" moves down, where the c
    // joins it.
    std::string first(60, 'a');
    std::string keys = first + " " + std::string(10, 'b') + "c\r"  // wrap at the 72nd character
                       + "x#?\r"                                   // anything goes, nothing is wrong
                       + std::string(63, 'd') + " e\r"             // a blank before position 64 is kept
                       + std::string(64, 'f') + " "                // one at 64 ends the line
                       + std::string(75, 'g');                     // no blank: the whole line goes
    Type(keys);
    // Positions count from 0. The blank after 63 letters stands at 63 and stays in the line, while
    // the one after 64 letters ends it and is not recorded. The 75 letters without a blank split
    // into 71 and 4.
    EXPECT_EQ(Recorded(), (std::vector<std::string>{first, "bbbbbbbbbbc", "x#?", std::string(63, 'd') + " e",
                                                    std::string(64, 'f'), std::string(71, 'g'), "gggg"}));
    EXPECT_EQ(TheAttempt.SummeFehler, 0);
}

TEST_F(TypingTest, FreeWritingShowsTheTypedLinesInTheTextWindow) {
    SetText({""});
    TestType("eins\rzwei\r");
    TestKey(27);
    StartText(0);
    EXPECT_EQ(TestText(SHOWATX, SHOWATX + 3, 19), "eins");
    EXPECT_EQ(TestText(SHOWATX, SHOWATX + 3, 20), "zwei");
}

// The choices count from 1, and 0 means that nothing is chosen, in which case StartText asks. The
// answers are the keys for those questions, and the last two fields are the settings expected
// afterwards.
struct StartCase {
    const char *name;
    int lines;
    int maxChoice, rptChoice;
    std::vector<int> answers;
    bool starts;
    int maxFehler, rptZeilen;
};

void PrintTo(const StartCase &c, std::ostream *os) { *os << c.name; }

class StartTest : public TypingTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartTest, RefusalsAndAssumedSettings) {
    const StartCase &k = GetParam();
    if (k.lines) SetText({"ab", "cd"});
    // The values 3 and 4 are set first so that a refused start can be told from one that stored
    // its settings. The maximum is settled before the repetitions: in NoRepetitionsEscape it is
    // already 0 while the repetitions keep their 4. Cancelling the first question leaves both as
    // they were.
    TheSettings.MaxFehler = 3;
    TheSettings.RptZeilen = 4;
    ChooseMaxErrors(k.maxChoice - 1);
    ChooseRepeats(k.rptChoice - 1);
    for (int a : k.answers) TestKey(a);
    TestKey(27);
    StartText(0);
    EXPECT_EQ(TheAttempt.EinZeilen != nullptr, k.starts) << "a run records its line";
    EXPECT_EQ(TheSession.Saved, 1) << "a run without a result leaves nothing to save";
    EXPECT_EQ(TheSettings.MaxFehler, k.maxFehler);
    EXPECT_EQ(TheSettings.RptZeilen, k.rptZeilen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartTest,
    testing::Values(StartCase{"NoText", 0, 1, 1, {13}, false, 3, 4},
                    StartCase{"NoMaximumAssumed", 2, 0, 1, {13}, true, 0, 0},
                    StartCase{"NoMaximumCancelled", 2, 0, 1, {ExtKey(SC_RIGHT), 13}, false, 3, 4},
                    StartCase{"NoMaximumEscape", 2, 0, 1, {27}, false, 3, 4},
                    StartCase{"NoRepetitionsAssumed", 2, 1, 0, {13}, true, 0, 0},
                    StartCase{"NoRepetitionsEscape", 2, 1, 0, {27}, false, 0, 4},
                    StartCase{"BothChosen", 2, 4, 6, {}, true, 3, 5}),
    CaseName());

TEST_F(TypingTest, NoTextGivesTheLoadMessage) {
    TestKey(13);
    StartText(0);
    EXPECT_TRUE(ScreenShows("Sie m\x81ssen zuerst eine \x9A" "bung laden."));
}

// Nine keystrokes are one short of an evaluation. Both records keep their state, the lines stay
// with the attempt, and the two menu entries that need a result stay inactive.
TEST_F(TypingTest, FewerThanTenKeystrokesLeaveTheRecordsAlone) {
    SetText({"abcdefghi", "zz"});
    Type("abcdefghi");
    EXPECT_EQ(TheAttempt.Anschlaege, 9);
    EXPECT_EQ(TheResults.AktBew.Anschlaege, 0);
    EXPECT_STREQ(TheResults.AktBew.Text, "(kein Text)");
    EXPECT_EQ(TheResults.AktBew.FirstLine, nullptr);
    EXPECT_EQ(Lines(TheAttempt.EinZeilen), (std::vector<std::string>{"abcdefghi"}));
    EXPECT_NE(MenuFlags(HauptMenue, 1, 2, 0) & MI_INACTIVE, 0);
    EXPECT_NE(MenuFlags(HauptMenue, 1, 3, 0) & MI_INACTIVE, 0);
    // The main screen is back whole, without the exercise's status rows.
    kbhit();
    EXPECT_EQ(TestText(1, 19, 25), "(Men\x81 mit ESC)     ");
    // Searching backwards from position 0 can match only at the start of the row, so this checks
    // that the row no longer begins with the exercise's title.
    EXPECT_NE(TestRow(1).rfind("Text abschreiben!", 0), 0u);
    EXPECT_EQ(TheSession.Saved, 1);
}

TEST_F(TypingTest, ExerciseWithoutResultKeepsAnEarlierResultUnsaved) {
    SetText({"ab", "cd"});
    // A result is still waiting to be saved. The short run that follows must not clear that state,
    // or the learner would not be reminded of it.
    TheSession.Saved = 0;
    Type("ab");
    EXPECT_EQ(TheSession.Saved, 0);
}

TEST_F(TypingTest, EscapeAtOnceRecordsAnEmptyLine) {
    SetText({"ab", "cd"});
    Type("");
    EXPECT_EQ(Lines(TheAttempt.EinZeilen), (std::vector<std::string>{""}));
    EXPECT_EQ(TheResults.AktBew.FirstLine, nullptr);
}

// A new evaluation pushes the current record into LastBew and the older one out. The four runs
// count 11, 14, 3 and 10 keystrokes; the third is too short and moves nothing.
TEST_F(TypingTest, EvaluationsMoveThroughTheTwoRecords) {
    SetText({"abcdefghij", "zz"});
    strcpy(TheText.AktText, "T1.VMT");
    Type("abcdefghij ");
    EXPECT_EQ(TheResults.AktBew.Anschlaege, 11);
    EXPECT_EQ(Lines(TheResults.AktBew.FirstLine), (std::vector<std::string>{"abcdefghij", ""}));
    // The lines change owner: the record now holds the list and the attempt lets go of it.
    EXPECT_EQ(TheAttempt.EinZeilen, nullptr);
    EXPECT_STREQ(TheResults.LastBew.Text, "(kein Text)");
    EXPECT_EQ(MenuFlags(HauptMenue, 1, 2, 0) & MI_INACTIVE, 0);
    EXPECT_EQ(MenuFlags(HauptMenue, 1, 3, 0) & MI_INACTIVE, 0);

    strcpy(TheText.AktText, "T2.VMT");
    // The first run stopped on "zz". Without this reset the second would compare its first word
    // with that line.
    TheText.AktZeile = 0;
    Type("abcdefghij zz ");
    EXPECT_EQ(TheResults.LastBew.Anschlaege, 11);
    EXPECT_STREQ(TheResults.LastBew.Text, "T1.VMT");
    EXPECT_EQ(Lines(TheResults.LastBew.FirstLine), (std::vector<std::string>{"abcdefghij", ""}));
    EXPECT_EQ(TheResults.AktBew.Anschlaege, 14);
    EXPECT_STREQ(TheResults.AktBew.Text, "T2.VMT");

    strcpy(TheText.AktText, "T9.VMT");
    TheText.AktZeile = 0;
    Type("abc");
    EXPECT_STREQ(TheResults.LastBew.Text, "T1.VMT") << "a run without a result changes neither record";
    EXPECT_STREQ(TheResults.AktBew.Text, "T2.VMT");
    EXPECT_EQ(TheResults.AktBew.Anschlaege, 14);

    strcpy(TheText.AktText, "T3.VMT");
    TheText.AktZeile = 0;
    // Ten keystrokes are just enough for an evaluation. The tenth is wrong and breaks the limit of
    // zero, so the line starts again and Escape records the new, empty attempt.
    Type("abcdefghix");
    EXPECT_EQ(TheResults.LastBew.Anschlaege, 14);
    EXPECT_STREQ(TheResults.LastBew.Text, "T2.VMT");
    EXPECT_EQ(Lines(TheResults.LastBew.FirstLine), (std::vector<std::string>{"abcdefghij", "zz", ""}));
    EXPECT_EQ(TheResults.AktBew.Anschlaege, 10);
    EXPECT_EQ(TheResults.AktBew.Fehler, 1);
    EXPECT_EQ(Lines(TheResults.AktBew.FirstLine), (std::vector<std::string>{"abcdefghi\x0Fx\x0E", ""}));
}

TEST_F(TypingTest, EvaluationRecordsTheSettingsInForce) {
    SetText({"abcdefghij", "zz"});
    TheSettings.AnschlaegeLauf = 200;
    SetSwitch(Switch::CopyOnly, true);
    SetSwitch(Switch::Block, true);
    SetSwitch(Switch::TenMinutes, true);
    ChooseMaxErrors(3);
    ChooseRepeats(2);
    SetReturnEndsLine(2 == 2);
    Keyboard = 2;
    Type("abcdefghij\r");
    // The running text speed is recorded as 0 for this kind of exercise, although the setting
    // holds 200.
    EXPECT_EQ(TheResults.AktBew.AnschlLauf, 0);
    EXPECT_EQ(TheResults.AktBew.Ab, 1);
    EXPECT_EQ(TheResults.AktBew.Block, 1);
    EXPECT_EQ(TheResults.AktBew.Korr, 0);
    EXPECT_EQ(TheResults.AktBew.Min10, 1);
    EXPECT_EQ(TheResults.AktBew.FehlerMax, 3);
    EXPECT_EQ(TheResults.AktBew.RptZeilen, 2);
    EXPECT_EQ(TheResults.AktBew.ZEnde, 1);
    EXPECT_EQ(TheResults.AktBew.Tastenfeld, 2);
}

struct SpeedCase {
    const char *name;
    int strokes;  // typed as lines of "ab "
    long long seconds;
    int apm;
    const char *box;
};

void PrintTo(const SpeedCase &c, std::ostream *os) { *os << c.name; }

class SpeedTest : public TypingTest, public testing::WithParamInterface<SpeedCase> {};

// The rate is keystrokes times 60 divided by seconds, rounded down: 100 * 60 / 33 is 181.8 and
// shows as 181. With no time elapsed it is 0 and nothing is divided.
TEST_P(SpeedTest, KeystrokesPerMinuteInTheEvaluationBox) {
    const SpeedCase &k = GetParam();
    SetText({"ab", "ab"});
    TestType(std::string("ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab "
                         "ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ").substr(0, k.strokes));
    // The typed keys take no time, so the arrival of Escape alone sets the length of the run.
    TestKey(27, k.seconds * 1000);
    TestKey(13);
    StartText(0);
    EXPECT_EQ(TheResults.AktBew.Sekunden, k.seconds);
    EXPECT_EQ(TheResults.AktBew.APMin, k.apm);
    EXPECT_TRUE(ScreenShows(k.box)) << k.box;
    // The blanks in front keep a short number from matching the end of a longer one, as 0 would
    // match in "120 A/min".
    EXPECT_TRUE(ScreenShows(std::string("  ") + std::to_string(k.apm) + " A/min")) << k.apm;
    EXPECT_TRUE(ScreenShows(" Auswertung "));
}

INSTANTIATE_TEST_SUITE_P(Cases, SpeedTest,
                         testing::Values(SpeedCase{"OneMinute", 120, 60, 120, "  0 Fehler in 60 Sekunden  "},
                                         SpeedCase{"RoundedDown", 100, 33, 181, "  0 Fehler in 33 Sekunden  "},
                                         SpeedCase{"NoTimeAtAll", 12, 0, 0, "  0 Fehler in 0 Sekunden  "}),
                         CaseName());

TEST_F(TypingTest, LongLinesStayWithinTheTypedLine) {
    // Nur Abschreiben on a drill line: every key past the end is a marked error.
    SetText({"a", "zz"}, 2);
    SetSwitch(Switch::CopyOnly, true);
    Type(std::string(300, 'x'));
    std::vector<std::string> lines = Recorded();
    ASSERT_EQ(lines.size(), 1u);
    // With two marks around each wrong key, 300 errors would need 900 bytes. The stored line stops
    // short of the buffer's size to leave room for its terminator, while the two totals go on to
    // 300.
    EXPECT_LE(lines[0].size(), sizeof TheAttempt.EinZeile - 1);
    EXPECT_EQ(TheAttempt.SummeFehler, 300);
    EXPECT_EQ(TheAttempt.Anschlaege, 300);

    SetSwitch(Switch::CopyOnly, false);
    SetSwitch(Switch::Correction, true);
    Type(std::string(300, 'y'));
    EXPECT_LE(Recorded()[0].size(), sizeof TheAttempt.EinZeile - 1);
}

} // namespace
