/*
 * Runs the console functions against a scripted backend and compares the character cells,
 * attributes, cursor, bells and key codes that result. The fixture resets the backend before each
 * test, so no text, queued key or elapsed time carries over. Screen tests write first, then call
 * getch or kbhit, and read the cells back after that.
 */
#include <gtest/gtest.h>

#include "console.h"
#include "testbackend.h"

namespace {

class ConsoleTest : public testing::Test {
protected:
    void SetUp() override { TestReset(); }
};

TEST_F(ConsoleTest, WritesInCurrentAttributeAndWrapsPastColumn80) {
    textbackground(1);
    textcolor(14);
    gotoxy(79, 3);
    cputs("abc");
    getch();
    EXPECT_EQ(TestChar(79, 3), 'a');
    EXPECT_EQ(TestChar(80, 3), 'b');
    EXPECT_EQ(TestChar(1, 4), 'c');
    EXPECT_EQ(TestAttr(1, 4), 0x1E);
    EXPECT_EQ(TestCursorX(), 2);
    EXPECT_EQ(TestCursorY(), 4);
}

// From column 10, b lands in column 11, the backspace returns there and c overwrites it, giving
// "ac". The line feed keeps the column, so e follows d in column 2 of row 6.
TEST_F(ConsoleTest, ControlCodesMoveTheCursor) {
    gotoxy(10, 5);
    cputs("ab\bc\rd\ne\a");
    kbhit();
    EXPECT_EQ(TestText(1, 1, 5), "d");
    EXPECT_EQ(TestText(10, 11, 5), "ac");
    EXPECT_EQ(TestChar(2, 6), 'e');
    EXPECT_EQ(TestBells(), 1);
}

TEST_F(ConsoleTest, OutputPastRow25Scrolls) {
    gotoxy(1, 1);
    cputs("top");
    gotoxy(1, 25);
    cputs("bottom\n");
    kbhit();
    EXPECT_EQ(TestText(1, 6, 24), "bottom");
    EXPECT_EQ(TestText(1, 3, 1), "   ");
}

TEST_F(ConsoleTest, TheLastCellScrollsOnlyWhenMoreOutputFollows) {
    gotoxy(1, 1);
    cputs("top");
    gotoxy(80, 25);
    putch('X');
    kbhit();
    EXPECT_EQ(TestText(1, 3, 1), "top");
    EXPECT_EQ(TestChar(80, 25), 'X');
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), 25);
    putch('Y');
    kbhit();
    EXPECT_EQ(TestText(1, 3, 1), "   ");
    EXPECT_EQ(TestChar(80, 24), 'X');
    EXPECT_EQ(TestChar(1, 25), 'Y');
}

// A full last cell leaves one scroll pending. A line feed adds its own, taking X from row 25 to
// 23; a carriage return only releases the pending one, giving 24; gotoxy drops it.
TEST_F(ConsoleTest, AfterTheLastCellALineFeedScrollsTwiceAndGotoxyNotAtAll) {
    const struct {
        const char *after;
        int rowOfX;
    } cases[] = {{"\n", 23}, {"\r", 24}, {"", 25}};
    for (const auto &c : cases) {
        TestReset();
        gotoxy(80, 25);
        putch('X');
        cputs(c.after);
        if (!*c.after) gotoxy(1, 1);
        putch('Z');
        kbhit();
        EXPECT_EQ(TestChar(80, c.rowOfX), 'X') << "after \"" << c.after << "\"";
    }
}

// The background 15 is cut to 7, or 0x70 in the attribute. Together with colour 0x0F and blink bit
// 0x80 this gives 0xFF.
TEST_F(ConsoleTest, TextColorKeepsBlinkAndBackgroundTakesThreeBits) {
    textcolor(0x8F | 0x70);
    textbackground(15);
    EXPECT_EQ(wherex(), 1);
    putch('x');
    kbhit();
    EXPECT_EQ(TestAttr(1, 1), 0x8F | 0x70);
}

TEST_F(ConsoleTest, GettextAndPuttextRestoreARectangle) {
    gotoxy(3, 3);
    cputs("hello");
    unsigned char buf[2 * 5 * 2];
    ASSERT_EQ(gettext(3, 3, 7, 4, buf), 1);
    clrscr();
    ASSERT_EQ(puttext(3, 3, 7, 4, buf), 1);
    kbhit();
    EXPECT_EQ(TestText(3, 7, 3), "hello");
    EXPECT_EQ(gettext(0, 1, 5, 5, buf), 0);
}

TEST_F(ConsoleTest, ExtendedKeysArriveAsZeroThenScanCode) {
    TestKeys({'a', ExtKey(SC_F5), 0x84});
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), SC_F5);
    EXPECT_EQ(getch(), 0x84);
    EXPECT_FALSE(TestScriptExhausted());
}

TEST_F(ConsoleTest, KbhitSeesTimedKeysOnlyOnceTheyArrive) {
    TestKey('x', 500);
    EXPECT_FALSE(kbhit());
    delay(499);
    EXPECT_FALSE(kbhit());
    delay(1);
    EXPECT_TRUE(kbhit());
    EXPECT_EQ(getch(), 'x');
    EXPECT_EQ(TestNow(), 500);
}

TEST_F(ConsoleTest, AnExhaustedScriptAnswersEscape) {
    EXPECT_EQ(getch(), 27);
    EXPECT_TRUE(TestScriptExhausted());
}

} // namespace
