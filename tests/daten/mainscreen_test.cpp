/*
 * Checks the trainer's typing screen cell by cell: the status counters in row 1, the keyboard in
 * rows 3 to 11, the input line in row 22, the ruler in row 23 and the name line in row 25, and
 * finally the entry of the learner's name. The drawing code takes what it shows from shared
 * globals such as TheSession, TheAttempt and TheSettings, so a test sets those first and then
 * draws. kbhit comes between the drawing and the reading of the cells. An attribute holds the
 * background in its high hex digit and the foreground in its low one.
 */
#include <cstring>
#include <string>
#include <tuple>

#include "attempt.h"
#include "counters.h"
#include "cp437.h"
#include "exercise.h"
#include "keyboard.h"
#include "mainmenu.h"
#include "mainscreen.h"
#include "menue.h"
#include "settings.h"
#include "texts.h"
#include "trainer_fixture.h"
#include "velmor20.h"

namespace {

class MainScreenTest : public TrainerTest {
protected:
    void SetUp() override {
        TrainerTest::SetUp();
        // Redraw takes the menu bar from here; the test that needs a screen without one frees the
        // menu again.
        SetUpMenu();
    }

    // Makes member k (KEYBOARD_) the setting Tastenfeld.
    static void Tastenfeld(int k) { ChooseKeyboard(k); }

    // Loads a one-line text under the given name.
    void LoadNamed(const char *name) {
        // One line is enough, since the cases that call this look only at the name in row 25.
        WriteFile(name, "x\n");
        ReadTextFile(Dir().c_str(), name);
    }
};

struct NameCase {
    const char *text;  // loaded text, or null
    std::string user;
    int mode;
    std::string row;  // columns 1-79
};

// After the 19 columns of the hint, 60 are left for both names. The text name is centred in what
// the user name leaves, an odd blank going to the right: 60 - 15 - 12 makes 33 blanks, 16 before
// ZWOELF12.VMT and 17 after it. When room is short the text name comes first: 60 n's are cut to
// 46, and a text name cut to 58 columns with a blank on each side pushes the user name out
// altogether.
TEST_F(MainScreenTest, NameLineCentresTheTextAndEndsTheNameAtColumn79) {
    // Five blanks bring the 14 columns of this hint to the 19 of the one in mode 3.
    const std::string hint2 = "(Men\x81 mit ESC)     ";
    const NameCase cases[] = {
        {nullptr, "Hans Muster 7", 2, hint2 + std::string(47, ' ') + "Hans Muster 7"},
        {nullptr, "Hans Muster 7", 1, std::string(66, ' ') + "Hans Muster 7"},
        {nullptr, "Hans Muster 7", 3, "(Abbrechen mit ESC)" + std::string(47, ' ') + "Hans Muster 7"},
        {"ZWOELF12.VMT", "Erika Musterfr.", 2,
         hint2 + std::string(16, ' ') + "ZWOELF12.VMT" + std::string(17, ' ') + "Erika Musterfr."},
        {"ZWOELF12.VMT", std::string(60, 'n'), 2, hint2 + " ZWOELF12.VMT " + std::string(46, 'n')},
        {"A.VMT", "", 2, hint2 + std::string(27, ' ') + "A.VMT" + std::string(28, ' ')},
        {"a\rb.VMT", "Hans Muster 7", 2, hint2 + std::string(20, ' ') + "a b.VMT" + std::string(20, ' ') + "Hans Muster 7"},
        {"EIN-SEHR-LANGER-NAME-EINES-TEXTES-DER-NICHT-IN-DIE-ZEILE-PASST-X.VMT", "Hans Muster", 2,
         hint2 + " " + std::string("EIN-SEHR-LANGER-NAME-EINES-TEXTES-DER-NICHT-IN-DIE-ZEILE-PASST-X.VMT", 58) + " "},
    };
    for (const NameCase &c : cases) {
        // Without the reset, the text loaded by one case would still be there for the next. The
        // menu is set up anew after it.
        ResetVelmorState();
        TestReset();
        SetUpMenu();
        if (c.text) LoadNamed(c.text);
        strcpy(TheSession.UserName, c.user.c_str());
        ShowName(c.mode);
        kbhit();
        EXPECT_EQ(TestText(1, 79, 25), c.row) << c.user << " / " << (c.text ? c.text : "-");
        EXPECT_EQ(TestAttr(1, 25), 0x70);
        EXPECT_EQ(TestAttr(79, 25), 0x70);
    }
}

TEST_F(MainScreenTest, NameLineModeZeroDrawsNothing) {
    strcpy(TheSession.UserName, "Hans Muster");
    ShowName(0);
    kbhit();
    // 0x07 is the attribute of a cell nothing was drawn to; a drawn name line would have left
    // 0x70.
    EXPECT_EQ(TestAttr(1, 25), 0x07);
}

TEST_F(MainScreenTest, InputLineShowsMarkedCharactersInTheErrorColour) {
    // 0x0F turns the error colour on and 0x0E turns it off, and neither takes a column, so c
    // stands in column 7 right after ab. The literal is split because the hex escapes would
    // otherwise swallow c and d as further digits.
    strcpy(TheAttempt.EinZeile, "ab\x0F" "c\x0E" "d");
    ShowEinZeile();
    kbhit();
    EXPECT_EQ(TestText(5, 9, 22), "abcd ");
    EXPECT_EQ(TestAttr(5, 22), 0x1E);
    EXPECT_EQ(TestAttr(7, 22), 0x1C);
    EXPECT_EQ(TestAttr(8, 22), 0x1E);
    EXPECT_EQ(TestText(5, 76, 22), "abcd" + std::string(68, ' '));

    // memset writes no terminator, so it is set by hand. The 100 characters meet a field of 72
    // columns, 5 to 76: the rest is cut off and column 77 stays blank.
    memset(TheAttempt.EinZeile, 'w', 100);
    TheAttempt.EinZeile[100] = 0;
    ShowEinZeile();
    kbhit();
    EXPECT_EQ(TestText(5, 76, 22), std::string(72, 'w'));
    EXPECT_EQ(TestChar(77, 22), ' ');
}

struct ControlCase {
    std::string line;  // EinZeile
    std::string shown;  // columns 5-11
};

// CR, BS, LF, BEL and ESC each fill one column with a blank instead of moving the cursor, so the
// third case shows a, b and c in columns 6, 8 and 10. 0x15 appears as its own character.
TEST_F(MainScreenTest, InputLineShowsControlBytesAsBlanks) {
    const ControlCase cases[] = {
        {"ab\x0F\r\x0E" "cd", "ab cd  "},
        {"ab\r", "ab     "},
        {"\ra\bb\nc\ad", " a b c "},
        {"\x15\x01\x1B" "x", "\x15  x   "},
    };
    for (const ControlCase &c : cases) {
        TestReset();
        strcpy(TheAttempt.EinZeile, c.line.c_str());
        ShowEinZeile();
        kbhit();
        EXPECT_EQ(TestText(5, 11, 22), c.shown) << c.line;
        // Columns 4 and 77 border the field; 0x07 there shows that no control byte made the
        // drawing leave columns 5 to 76.
        EXPECT_EQ(TestAttr(4, 22), 0x07) << c.line;
        EXPECT_EQ(TestAttr(77, 22), 0x07) << c.line;
        EXPECT_EQ(TestAttr(76, 22), 0x1E) << c.line;
    }
    strcpy(TheAttempt.EinZeile, "ab\x0F\r\x0E" "cd");
    ShowEinZeile();
    kbhit();
    EXPECT_EQ(TestAttr(7, 22), 0x1C);
    EXPECT_EQ(TestAttr(8, 22), 0x1E);
}

// The text starts in column 5, so character n stands in column n + 4: the 5th has its mark in
// column 9, the 10th in column 14. The tens carry their number around the mark, "1^0" in columns
// 13 to 15, which is index 12 in a string counted from 0.
TEST_F(MainScreenTest, PositionMarksStandUnderEveryFifthCharacter) {
    Redraw(2);
    kbhit();
    std::string expected(80, ' ');
    for (int col : {9, 19, 29, 39, 49, 59, 69}) expected[col - 1] = '^';
    for (int d = 1; d <= 7; ++d) expected.replace(12 + 10 * (d - 1), 3, std::to_string(d) + "^0");
    EXPECT_EQ(TestRow(23), expected);
    EXPECT_EQ(TestAttr(9, 23), 0x30);

    // With the flag off, Redraw must also clear the marks that the drawing before left in the row.
    TheSettings.Flags &= ~FL_RULER;
    Redraw(2);
    kbhit();
    EXPECT_EQ(TestRow(23), std::string(80, ' '));
}

TEST_F(MainScreenTest, StatusRowHoldsTheCountersFromColumn39) {
    for (bool mono : {false, true}) {
        SetMonochrome(mono);
        TheAttempt.Anschlaege = 1234;
        TheAttempt.Fehler = 5;
        TheAttempt.SummeFehler = 67;
        ShowTextStatus(98);
        kbhit();
        std::string row = "Text abschreiben!  ESC Abbrechen      Zeit:  98 Anschl\x84ge: 1234 Fehler: 5 S 67";
        EXPECT_EQ(TestRow(1), row + std::string(80 - row.size(), ' '));
        // ESC in columns 20 to 22 and the counters from 39 on stand out from the rest of the row,
        // in monochrome by 0x0F instead of a colour. Column 80 lies past the 78 columns of text
        // and shows that the row's colour runs to the edge.
        EXPECT_EQ(TestAttr(1, 1), mono ? 0x07 : 0x70);
        EXPECT_EQ(TestAttr(20, 1), mono ? 0x0F : 0x74);
        EXPECT_EQ(TestAttr(24, 1), mono ? 0x07 : 0x70);
        EXPECT_EQ(TestAttr(39, 1), mono ? 0x0F : 0x71);
        EXPECT_EQ(TestAttr(80, 1), mono ? 0x07 : 0x70);
    }
    TheAttempt.Anschlaege = TheAttempt.Fehler = TheAttempt.SummeFehler = 0;
    ShowTextStatus(0);
    kbhit();
    EXPECT_EQ(TestText(39, 78, 1), "Zeit:   0 Anschl\x84ge:    0 Fehler: 0 S  0");
}

// Counters that outgrow their columns saturate with a "+" and stay in
// their fields: nothing reaches the next text or the next row.
TEST_F(MainScreenTest, StatusRowCountersStayInsideTheirFields) {
    struct Case {
        int t, strokes, errors, total;
        const char *text;  // columns 39 to 80
    } cases[] = {
        {9999, 99999, 99, 9999, "Zeit:9999 Anschl\x84ge: 99999 Fehler:99 S9999"},
        {10000, 100000, 100, 10000, "Zeit:999+ Anschl\x84ge: 9999+ Fehler:9+ S999+"},
        {123456, 1000000, 5000, 2000000000, "Zeit:999+ Anschl\x84ge: 9999+ Fehler:9+ S999+"},
    };
    kbhit();
    for (const Case &c : cases) {
        // The longest line, ending in S9999, fills the row exactly to column 80. One character
        // more would run on into row 2, so that row is compared with its state before the drawing.
        std::string before = TestRow(2);
        TheAttempt.Anschlaege = c.strokes;
        TheAttempt.Fehler = c.errors;
        TheAttempt.SummeFehler = c.total;
        ShowTextStatus(c.t);
        kbhit();
        EXPECT_EQ(TestText(39, 80, 1), c.text) << c.strokes;
        EXPECT_EQ(TestRow(2), before) << c.strokes;
    }
    // The first tuple fixes the type for the bare braces after it. Short values are padded on the
    // left to min; one wider than max keeps max columns, the last a plus: 12345 still fits into 5,
    // 123456 becomes 9999+.
    for (const auto &[v, min, max, text] : {std::tuple{7, 4, 5, "   7"}, {-12, 3, 4, "-12"}, {12345, 4, 5, "12345"},
                                             {123456, 4, 5, "9999+"}, {100, 2, 2, "9+"}})
        EXPECT_EQ(CounterField(v, min, max), text) << v;
}

// The picture as the screen shows it.
const char *const PictureUtf8[9] = {
    "┌─────┬─────┬─────┬─────┬─────┬─────╥─────┬─────┬─────┬─────┬─────┬─────┬─────┐",
    "│  1  │  2  │  3  │  4  │  5  │  6  ║  7  │  8  │  9  │  0  │  ß  │  '  │  «  │",
    "└──┬──┴──┬──┴──┬──┴──┬──┴──┬──┴──╥──╨──┬──┴──┬──┴──┬──┴──┬──┴──┬──┴──┬──┴──┬──┤",
    "   │  Q  │  W  │  E  │  R  │  T  ║  Z  │  U  │  I  │  O  │  P  │  Ü  │  +  │  │",
    "   └┬────┴┬────┴┬────┴┬────┴┬────╨╥────┴┬────┴┬────┴┬────┴┬────┴┬────┴┬────┴┐ │",
    "    │  A  │  S  │  D  │  F  │  G  ║  H  │  J  │  K  │  L  │  Ö  │  Ä  │  #  │ │",
    " ┌──┴──┬──┴──┬──┴──┬──┴──┬──┴──┬──╨──╥──┴──┬──┴──┬──┴──┬──┴──┬──┴──┬──┴─────┴─┤",
    " │  <  │  Y  │  X  │  C  │  V  │  B  ║  N  │  M  │  ,  │  .  │  -  │          │",
    " └─────┴─────┴─────┴─────┴─────┴─────╨─────┴─────┴─────┴─────┴─────┴──────────┘",
};

TEST_F(MainScreenTest, KeyboardOffLeavesTheRowsBlank) {
    Redraw(2);
    kbhit();
    EXPECT_EQ(Keyboard, 0);
    for (int y = 3; y <= 11; ++y) EXPECT_EQ(TestRow(y), std::string(80, ' ')) << y;
    // Only the background shows in a blank cell, so the mask drops the foreground.
    EXPECT_EQ(TestAttr(1, 3) & 0x70, 0x30);
}

// The setting counts its members from 1 and Keyboard from 0, so member 2 gives Keyboard 1. The
// picture is 79 columns wide, hence the separate check of column 80.
TEST_F(MainScreenTest, KeyboardPictureIsDrawnBlackOnGrey) {
    Tastenfeld(2);
    Redraw(2);
    kbhit();
    EXPECT_EQ(Keyboard, 1);
    for (int y = 3; y <= 11; ++y) {
        EXPECT_EQ(TestText(1, 79, y), Utf8ToCp437(PictureUtf8[y - 3])) << y;
        EXPECT_EQ(TestChar(80, y), ' ') << y;
    }
    for (int x = 1; x <= 79; ++x) EXPECT_EQ(TestAttr(x, 8), 0x70) << x;
}

struct KeyColour {
    // The label's own cell, in the middle of the five columns that the test checks from x - 2 to x
    // + 2.
    int x, y;       // a cell of the key cap
    char label;
    // Monochrome has just two looks: 0x0F for the keys that are 0x7E or 0x7A in colour, 0x70 for
    // the others.
    int colour, mono;
};

TEST_F(MainScreenTest, AllesColoursTheKeysByFinger) {
    const KeyColour keys[] = {
        {8, 8, 'A', 0x74, 0x70},     {4, 4, '1', 0x74, 0x70},    {14, 8, 'S', 0x7E, 0x0F},
        {19, 6, 'E', 0x71, 0x70},    {35, 10, 'B', 0x7A, 0x0F},  {38, 8, 'H', 0x7A, 0x0F},
        {50, 8, 'K', 0x71, 0x70},    {58, 4, '0', 0x7E, 0x0F},   {67, 6, '\x9A', 0x74, 0x70},
        {64, 4, '\xE1', 0x74, 0x70}, {70, 4, '\'', 0x70, 0x70}, {76, 4, '\xAE', 0x70, 0x70},
        {73, 6, '+', 0x70, 0x70},    {5, 10, '<', 0x70, 0x70},   {65, 10, '-', 0x74, 0x70},
    };
    for (bool mono : {false, true}) {
        SetMonochrome(mono);
        Tastenfeld(3);
        Redraw(2);
        kbhit();
        EXPECT_EQ(Keyboard, 2);
        for (const KeyColour &k : keys) {
            // Labels such as 0x9A are negative where char is signed; the cast makes them match the
            // character code in the cell.
            EXPECT_EQ(TestChar(k.x, k.y), static_cast<unsigned char>(k.label)) << k.label;
            int want = mono ? k.mono : k.colour;
            for (int dx = -2; dx <= 2; ++dx) EXPECT_EQ(TestAttr(k.x + dx, k.y), want) << k.label << dx;
        }
        // The frame keeps 0x70, as the finger colours belong to the caps alone.
        EXPECT_EQ(TestAttr(1, 4), 0x70);
    }
}

TEST_F(MainScreenTest, DrawKeysSkipsCharactersWithoutACap) {
    textcolor(2);
    textbackground(0);
    DrawKeys("q!Q");
    kbhit();
    EXPECT_EQ(TestText(5, 9, 6), "  Q  ");
    // DrawKeys uses the current text colours: foreground 2 on background 0 gives 0x02.
    EXPECT_EQ(TestAttr(5, 6), 0x02);
}

TEST_F(MainScreenTest, RedrawBuildsTheWholeScreen) {
    WriteFile("A.VMT", "erste\nzweite\n");
    ReadTextFile(Dir().c_str(), "A.VMT");
    strcpy(TheSession.UserName, "Hans Muster");
    Redraw(2);
    kbhit();
    EXPECT_EQ(TestText(1, 33, 1), " Datei  Bearbeiten  Einstellungen");
    EXPECT_EQ(TestRow(2), std::string(80, ' '));
    EXPECT_EQ(TestAttr(40, 2) & 0x70, 0x30);
    EXPECT_EQ(TestText(5, 9, 17), "erste");
    EXPECT_EQ(TestText(1, 19, 25), "(Men\x81 mit ESC)     ");
    EXPECT_EQ(TestText(69, 79, 25), "Hans Muster");
    EXPECT_EQ(TestAttr(5, 22), 0x1E);
}

TEST_F(MainScreenTest, RedrawBeforeTheMenuExistsLeavesTheEdgesBlank) {
    FreeMenu(HauptMenue);
    // Redraw must find a null pointer here and not a menu that has been freed.
    HauptMenue = nullptr;
    Redraw(0);
    kbhit();
    EXPECT_EQ(TestRow(1), std::string(80, ' '));
    EXPECT_EQ(TestRow(25), std::string(80, ' '));
    EXPECT_EQ(TestAttr(1, 1) & 0x70, 0x30);
    EXPECT_EQ(TestAttr(1, 25) & 0x70, 0x30);
}

struct NameInput {
    std::string keys;
    std::string name;
};

// Return ends the entry only once five characters are there. Before that it is ignored and the
// typed part stays: abc, two Returns, de and Return give abcde. Escape does not leave the entry
// either, and blanks count as characters.
TEST_F(MainScreenTest, NameMustHaveFiveCharacters) {
    const NameInput cases[] = {
        {"Hans Muster\r", "Hans Muster"},
        {"abc\r\rde\r", "abcde"},
        {"\x1b\r\x1b\rMaria\r", "Maria"},
        {"     \r", "     "},
    };
    for (const NameInput &c : cases) {
        TestReset();
        TheSession.UserName[0] = 0;
        TestType(c.keys);
        EXPECT_EQ(GetName(), static_cast<int>(c.name.size())) << c.keys;
        EXPECT_EQ(TheSession.UserName, c.name);
        // No key is left over and none was asked for beyond the script, so the entry ended exactly
        // at the last Return.
        EXPECT_EQ(TestKeysLeft(), 0u) << c.keys;
        EXPECT_FALSE(TestScriptExhausted()) << c.keys;
    }
}

} // namespace
