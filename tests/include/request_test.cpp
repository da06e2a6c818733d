/*
 * Checks the frames, message boxes and text input of the console dialogs. A test first queues its
 * keys with TestKey or TestKeys, then calls Request, getstring or StringRequest, which runs until
 * a key ends it, and finally reads characters, attributes and cursor from the test screen. Keys
 * must be queued before the call. Where nothing waits for a key after drawing, the test calls
 * kbhit() before it reads the screen. Columns and rows count from 1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console.h"
#include "request.h"
#include "testbackend.h"

namespace {

class RequestTest : public testing::Test {
protected:
    void SetUp() override {
        TestReset();
        ResetRequest();
    }
};

// A text of n lines of width characters.
std::string Lines(int n, int width) {
    // The last line ends in a break too, because Request does not show text after the last one.
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(width, 'x') + "\n";
    return s;
}

TEST_F(RequestTest, BorderCentresTheTitleInTheTopEdge) {
    // Left 5, top 2, width 12 and height 4 give columns 5 to 16 and rows 2 to 5. The four title
    // characters leave six of the ten inner columns, three on either side.
    Border(" Ab ", 5, 2, 12, 4);
    kbhit();
    EXPECT_EQ(TestText(5, 16, 2), "\xC9\xCD\xCD\xCD Ab \xCD\xCD\xCD\xBB");
    EXPECT_EQ(TestText(5, 16, 3), std::string("\xBA") + std::string(10, ' ') + "\xBA");
    EXPECT_EQ(TestText(5, 16, 5), "\xC8" + std::string(10, '\xCD') + "\xBC");
}

TEST_F(RequestTest, BorderCutsATitleTooLongForTheEdge) {
    Border("abcdefgh", 1, 1, 6, 3);
    kbhit();
    // Width 6 leaves four columns between the corners, so "abcd" remains. The letters are written
    // as escapes because a plain "a" after \xC9 would be read as another hex digit.
    EXPECT_EQ(TestText(1, 6, 1), "\xC9\x61\x62\x63\x64\xBB");
}

// Size of the text and the expected upper left corner. The frame adds two columns, and frame and
// button row add three rows: 6 lines of 10 make a box of 12 by 9, at (80 - 12) / 2 = 34 and (25 -
// 9) / 2 = 8. A box of full width starts at 1, not 0.
struct Geometry {
    int lines, width;
    int left, top;
};

TEST_F(RequestTest, BoxOpensInTheMiddleOfTheScreen) {
    for (Geometry g : {Geometry{6, 10, 34, 8}, Geometry{1, 28, 25, 10}, Geometry{21, 78, 1, 1}}) {
        TestReset();
        TestKey(13);
        std::string text = Lines(g.lines, g.width);
        EXPECT_EQ(Request(" T ", text.c_str(), " OK "), 1);
        EXPECT_EQ(TestChar(g.left, g.top), 0xC9) << g.lines << "x" << g.width;
        EXPECT_EQ(TestChar(g.left + g.width + 1, g.top + g.lines + 2), 0xBC) << g.lines << "x" << g.width;
    }
}

TEST_F(RequestTest, TextTooLargeForTheScreenIsCutToIt) {
    TestKey(13);
    // 30 lines of 100 are cut to 21 lines of 78, the largest text that fits the box from 1,1 to
    // 80,24.
    std::string text = Lines(30, 100);
    EXPECT_EQ(Request("", text.c_str(), " OK "), 1);
    EXPECT_EQ(TestChar(1, 1), 0xC9);
    EXPECT_EQ(TestChar(80, 24), 0xBC);
    EXPECT_EQ(TestText(2, 79, 2), std::string(78, 'x'));
}

TEST_F(RequestTest, ButtonRowIsCentredAndHighlightsTheSelection) {
    TestKey(13);
    EXPECT_EQ(Request("", "\n  123456789012345678901234  \n\n", " Ja | Nein "), 1);
    // w = 30, l = 25: (30 - 4 - 11) / 2 = 7 blanks before the buttons.
    EXPECT_EQ(TestText(26, 53, 13), std::string(7, ' ') + " Ja   Nein " + std::string(10, ' '));
    // The buttons start at column 33: " Ja " takes 33 to 36 in the selected colour, the separator
    // is shown as a blank at 37, and " Nein " follows from 38.
    EXPECT_EQ(TestAttr(33, 13), 0x70);
    EXPECT_EQ(TestAttr(36, 13), 0x70);
    EXPECT_EQ(TestAttr(37, 13), 0x1E);
    EXPECT_EQ(TestAttr(38, 13), 0x1E);
    EXPECT_EQ(TestText(26, 31, 11), "  1234");
}

// keys holds the button labels divided by "|", script the key presses. result is the number of the
// chosen button counted from 1, or 0 for Escape.
struct ButtonCase {
    const char *keys;
    std::vector<int> script;
    int result;
};

TEST_F(RequestTest, ArrowKeysWrapAroundTheButtons) {
    // Three steps right from button 1 go 2, 3, 1; down, up, up go 2, 1, 3. Letters do not choose a
    // button, so 'j' leaves the selection where it was.
    const ButtonCase cases[] = {
        {" OK ", {13}, 1},
        {" OK ", {27}, 0},
        {" OK ", {ExtKey(SC_LEFT), ExtKey(SC_DOWN), 13}, 1},
        {" Ja | Nein | Abbrechen ", {ExtKey(SC_LEFT), 13}, 3},
        {" Ja | Nein | Abbrechen ", {ExtKey(SC_RIGHT), ExtKey(SC_RIGHT), ExtKey(SC_RIGHT), 13}, 1},
        {" Ja | Nein | Abbrechen ", {ExtKey(SC_DOWN), ExtKey(SC_UP), ExtKey(SC_UP), 13}, 3},
        {" Ja | Nein | Abbrechen ", {'j', ExtKey(SC_F1), ExtKey(SC_RIGHT), 13}, 2},
        {" Ja | Nein | Abbrechen ", {ExtKey(SC_RIGHT), 27}, 0},
    };
    for (const ButtonCase &c : cases) {
        TestReset();
        for (int k : c.script) TestKey(k);
        EXPECT_EQ(Request("", "\n  Frage?  \n\n", c.keys), c.result) << c.keys << " " << c.script.size();
        EXPECT_FALSE(TestScriptExhausted());
    }
}

TEST_F(RequestTest, ClosingPutsTheScreenBack) {
    // The box will be 18 wide and open at column 31, row 9, so it covers this text from its second
    // character on.
    gotoxy(30, 10);
    cputs("unterm Kasten");
    TestKey(27);
    Request(" Problem ", "\n  Datei fehlt.  \n\n", " OK ");
    kbhit();
    EXPECT_EQ(TestText(30, 42, 10), "unterm Kasten");
    // Inside the open box this cell showed a letter of "Datei".
    EXPECT_EQ(TestChar(36, 11), ' ');
}

TEST_F(RequestTest, CarriageReturnsAndTextAfterTheLastBreakAreNotShown) {
    TestKey(13);
    // A counted carriage return would widen the box to 7 and move its left edge to 36; a counted
    // "rest" would add a row and move the top to 9.
    Request("", "\n a\rb \nrest", " OK ");
    // One-line text " ab " plus the empty first line: w = 6, h = 5.
    EXPECT_EQ(TestChar(37, 10), 0xC9);
    EXPECT_EQ(TestText(38, 41, 12), " ab ");
    EXPECT_EQ(TestChar(37, 14), 0xC8);
}

// max is the buffer size with the terminating zero, so "abcd" fills a max of 5. result is the key
// that ended the input; for extended keys that is the bare scan code, without ExtKey.
struct EditCase {
    const char *name;
    const char *initial;
    int max;
    std::vector<int> script;
    int result;
    const char *text;
};

TEST_F(RequestTest, GetstringEditsInPlace) {
    const int L = ExtKey(SC_LEFT), R = ExtKey(SC_RIGHT), H = ExtKey(SC_HOME), E = ExtKey(SC_END);
    const int D = ExtKey(SC_DEL);
    // Editing starts behind the last character. In a full buffer a key at the end is ignored, but
    // one typed further left pushes the last character out: Home and x turn "abcd" into "xabc",
    // then Right and y give "xayb".
    const EditCase cases[] = {
        {"typing appends", "ab", 80, {'c', 'd', 13}, 13, "abcd"},
        {"backspace", "abc", 80, {8, 8, 13}, 13, "a"},
        {"backspace at start", "abc", 80, {H, 8, 13}, 13, "abc"},
        {"insert after home", "abc", 80, {H, 'x', 13}, 13, "xabc"},
        {"left and right", "abc", 80, {L, L, 'x', R, 'y', 13}, 13, "axbyc"},
        {"del", "abc", 80, {H, D, R, D, 13}, 13, "b"},
        {"del at end", "abc", 80, {D, E, D, 13}, 13, "abc"},
        {"escape restores", "abc", 80, {8, 'x', H, D, 27}, 27, "abc"},
        {"up keeps edits", "abc", 80, {'d', ExtKey(SC_UP)}, SC_UP, "abcd"},
        {"pgdn", "", 80, {'a', ExtKey(SC_PGDN)}, SC_PGDN, "a"},
        {"ctrl-pgup", "", 80, {ExtKey(SC_CTRL_PGUP)}, SC_CTRL_PGUP, ""},
        {"ins and f1 ignored", "ab", 80, {ExtKey(SC_INS), ExtKey(SC_F1), 13}, 13, "ab"},
        {"full: ignored at end", "abcd", 5, {'x', 13}, 13, "abcd"},
        {"full: last drops off", "abcd", 5, {H, 'x', R, 'y', 13}, 13, "xayb"},
        {"control code inserted", "", 80, {1, 13}, 13, "\x01"},
    };
    for (const EditCase &c : cases) {
        TestReset();
        char buf[80];
        strcpy(buf, c.initial);
        for (int k : c.script) TestKey(k);
        EXPECT_EQ(getstring(5, 5, buf, 20, c.max), c.result) << c.name;
        EXPECT_STREQ(buf, c.text) << c.name;
        EXPECT_FALSE(TestScriptExhausted()) << c.name;
    }
}

TEST_F(RequestTest, GetstringScrollsALongTextInItsField) {
    const char *text = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    char buf[80];
    strcpy(buf, text);
    TestKeys({ExtKey(SC_HOME), 13});
    getstring(5, 5, buf, 10, 80);
    EXPECT_TRUE(TestCursorVisible());
    EXPECT_EQ(TestText(5, 14, 5), "ABCDEFGHIJ");
    EXPECT_EQ(TestCursorX(), 5);

    TestReset();
    TestKey(13);
    getstring(5, 5, buf, 10, 80);
    // With the cursor behind character 25 the field shows the last ten, from index 15, "P". The
    // cursor stands at 5 + 10 = 15, one column past the field.
    EXPECT_EQ(TestText(5, 14, 5), "PQRSTUVWXY");
    EXPECT_EQ(TestCursorX(), 15);
}

TEST_F(RequestTest, FullBufferNeverGrows) {
    char buf[80];
    // 79 characters and the zero fill all 80 bytes, so the b keys and the final e are ignored,
    // while c and d at the start each push out an a.
    memset(buf, 'a', 79);
    buf[79] = 0;
    for (int i = 0; i < 5; ++i) TestKey('b');
    TestKeys({ExtKey(SC_HOME), 'c', 'd', ExtKey(SC_END), 'e', 13});
    EXPECT_EQ(getstring(1, 1, buf, 40, 80), 13);
    EXPECT_EQ(strlen(buf), 79u);
    EXPECT_EQ(std::string(buf, 3), "cda");
}

// A prompt whose longest line has 20 characters.
const char *const Prompt = "\n  Name:             \n\n";

TEST_F(RequestTest, StringRequestEditsInAFieldTwoColumnsNarrowerThanTheText) {
    char buf[40] = "alt";
    // Up and PgDn end getstring but not StringRequest: the input goes on with the edits kept and y
    // lands behind x.
    TestKeys({'x', ExtKey(SC_UP), 'y', ExtKey(SC_PGDN), 13});
    EXPECT_EQ(StringRequest("", Prompt, buf, sizeof buf), 13);
    EXPECT_STREQ(buf, "altxy");
    // w = 22, l = 29, field from column 31, 18 columns, on row 13.
    EXPECT_EQ(TestText(30, 49, 13), " altxy" + std::string(14, ' '));
    EXPECT_EQ(TestAttr(31, 13), 0x70);
    EXPECT_EQ(TestAttr(30, 13), 0x1E);
    EXPECT_EQ(TestChar(29, 13), 0xBA);
    EXPECT_EQ(TestChar(50, 13), 0xBA);
}

TEST_F(RequestTest, StringRequestEscapeKeepsTheBuffer) {
    char buf[40] = "alt";
    TestKeys({8, 8, 'n', 27});
    EXPECT_EQ(StringRequest(" Name ", Prompt, buf, sizeof buf), 27);
    EXPECT_STREQ(buf, "alt");
}

TEST_F(RequestTest, ShowstringGivesEveryCharacterOneColumn) {
    // Bell, backspace, line feed and carriage return appear as "?", while 0x01 is put out as it
    // is. The ten characters leave two blanks of the twelve columns.
    showstring(1, 1, 0, "a\ab\bc\nd\re\x01", 12);
    kbhit();
    EXPECT_EQ(TestText(1, 12, 1), "a?b?c?d?e\x01  ");
    EXPECT_EQ(TestText(1, 12, 2), std::string(12, ' '));
    EXPECT_EQ(TestBells(), 0);
    // A typed bell takes its column in the field, the cursor after it.
    char buf[20] = "";
    TestKeys({7, 'x', 13});
    getstring(5, 5, buf, 10, sizeof buf);
    // The buffer keeps the real bell character; the "?" exists on the screen alone.
    EXPECT_STREQ(buf, "\ax");
    EXPECT_EQ(TestText(5, 7, 5), "?x ");
    EXPECT_EQ(TestCursorX(), 7);
}

TEST_F(RequestTest, ShowstringPadsAndStartsAtMostAtTheEnd) {
    showstring(1, 1, 2, "abcd", 5);
    // Start 9 lies behind the four characters and is taken as the end, so the field is all blanks.
    showstring(1, 2, 9, "abcd", 3);
    kbhit();
    EXPECT_EQ(TestText(1, 6, 1), "cd    ");
    EXPECT_EQ(TestText(1, 4, 2), "    ");
}

} // namespace
