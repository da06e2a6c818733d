/*
 * Tests the menu bar from three sides: the handler OnMenu called directly, DoAllMenu driven by
 * scripted keys, and the tables that lead from a menu entry or a key to its command. Menus are
 * addressed by menu, item and choice, counted from 1. The menus are built at run time in a fixed
 * order, and the optional configuration menu shifts what comes after it. The screen checks see the
 * picture as of the last key read, so a kbhit is needed before a later redraw can be checked.
 */
#include <string>

#include "cells.h"
#include "commands.h"
#include "configmenu.h"
#include "cp437.h"
#include "mainmenu.h"
#include "menue.h"
#include "progress.h"
#include "settings.h"
#include "trainer_fixture.h"
#include "velmor20.h"

namespace {

class MainMenuTest : public TrainerTest {};

// These five items each open a list of choices; 1 is the number of the choice that carries the
// mark.
TEST_F(MainMenuTest, SettingsReadAsTheirDefaults) {
    SetUpMenu();
    EXPECT_EQ(MenuChecked(HauptMenue, 3, 6), 1);
    EXPECT_EQ(MenuChecked(HauptMenue, 3, 7), 1);
    EXPECT_EQ(MenuChecked(HauptMenue, 3, 8), 1);
    EXPECT_EQ(MenuChecked(HauptMenue, 3, 10), 1);
    EXPECT_EQ(MenuChecked(HauptMenue, 3, 11), 1);
}

TEST_F(MainMenuTest, ConfigMenuMirrorsTheSwitches) {
    SetUpMenu();
    SetUpConfigMenu();

    struct Mirror {
        int flags, fileReqFlags;
        int checked;  // bit k-2 set when item k is checked
    };
    // Each row sets one switch and expects one mark. Flag 0x10, for instance, gives 0x40, which is
    // bit 6 and so item 8. Item 7 is inverted: it is marked when 0x20 is missing from
    // FileReqFlags. Flag 0x40 has no mark here.
    const Mirror cases[] = {
        {0x10, 0x24, 0x40}, {0x01, 0x24, 0x01}, {0x04, 0x24, 0x02}, {0x08, 0x24, 0x04},
        {0x20, 0x24, 0x08}, {0x02, 0x24, 0x10}, {0x00, 0x04, 0x20}, {0x7F, 0x04, 0x7F},
        {0x40, 0x24, 0x00},
    };
    for (const Mirror &c : cases) {
        TheSettings.Flags = c.flags;
        TheSettings.FileReqFlags = c.fileReqFlags;
        SetFlagsConfigMenu();
        for (int item = 2; item <= 8; ++item)
            EXPECT_EQ((MenuFlags(HauptMenue, 4, item, 0) & MI_CHECKED) != 0, (c.checked >> (item - 2) & 1) != 0)
                << "flags " << c.flags << " item " << item;
    }
}

TEST_F(MainMenuTest, ColourSetsFollowTheMonochromeSwitch) {
    struct Colours {
        int flags, border, text, inactive, back, active, activeBack;
    };
    // Monochrome: white on black, the highlight in inverse video, inactive
    // entries grey.
    for (const Colours &c : {Colours{0x10, 15, 0, 8, 7, 14, 1}, Colours{0x12, 15, 15, 7, 0, 0, 7}}) {
        // The two cases differ in flag 0x02 alone. DoColorMono reads it and sets the global menu
        // colours, so it has to run again after each change of the flag.
        TheSettings.Flags = c.flags;
        DoColorMono();
        EXPECT_EQ(MENU_BORDER_COLOR, c.border);
        EXPECT_EQ(MENU_TEXT_COLOR, c.text);
        EXPECT_EQ(MENU_INACTIVE_COLOR, c.inactive);
        EXPECT_EQ(MENU_BACKGROUND_COLOR, c.back);
        EXPECT_EQ(MENU_ACTIVE_COLOR, c.active);
        EXPECT_EQ(MENU_ACTIVE_BACK, c.activeBack);
    }
}

TEST_F(MainMenuTest, LeavingFromTheMenuAsksFirst) {
    SetUpMenu();
    // Right moves from Ja to Nein. OnMenu answers 0 to go on and 1 to leave the program.
    TestKeys({ExtKey(SC_RIGHT), 13});
    EXPECT_EQ(OnMenu(1, 8, 0), 0);
    TestKeys({13});
    EXPECT_EQ(OnMenu(1, 8, 0), 1);
    EXPECT_EQ(TestKeysLeft(), 0u);
}

TEST_F(MainMenuTest, SettingsChoicesDoNothingButRedraw) {
    SetUpMenu();
    // Choice 4 of item 6 is passed in, yet the mark stays on 1: the handler does not move it. With
    // no keys queued, an unexhausted script shows that nothing was asked.
    EXPECT_EQ(OnMenu(3, 6, 4), 0);
    EXPECT_EQ(MenuChecked(HauptMenue, 3, 6), 1);
    kbhit();
    EXPECT_EQ(TestText(1, 19, 25), "(Men\x81 mit ESC)     ");
    EXPECT_FALSE(TestScriptExhausted());
}

TEST_F(MainMenuTest, AboutNamesTheVersion) {
    SetUpMenu();
    TestKey(13);
    EXPECT_EQ(OnMenu(1, 6, 0), 0);
    EXPECT_EQ(TestKeysLeft(), 0u);
    EXPECT_TRUE(ScreenShows("    Velmor   Version 2.0"));
}

} // namespace

namespace {

// Frames as the pull-downs draw them, seen while the last key is read.
struct FrameCase {
    const char *what;
    bool configMenu;
    std::initializer_list<int> keys;  // Escape follows
    int left, top, right, bottom;
};

// Items start one row below the top of the frame, so item n stands in row 2 + n. Seven Downs from
// item 1 reach item 8 in row 10, which is where the tempo list opens, one column inside the right
// edge of its parent. Left from the first menu wraps to the last, here the configuration.
TEST_F(MainMenuTest, PullDownsOpenWhereTheBarPutsThem) {
    const int R = ExtKey(SC_RIGHT), L = ExtKey(SC_LEFT), D = ExtKey(SC_DOWN);
    const FrameCase cases[] = {
        {"Einstellungen", false, {R, R}, 20, 2, 43, 14},
        {"Laufschrift-Tempo", false, {R, R, D, D, D, D, D, D, D, R}, 42, 10, 50, 24},
        {"Konfiguration", true, {L}, 35, 2, 66, 17},
        {"Datei", false, {}, 1, 2, 23, 11},
    };
    for (const FrameCase &c : cases) {
        ResetVelmorState();
        TestReset();
        SetUpMenu();
        if (c.configMenu) SetUpConfigMenu();
        TestKeys(c.keys);
        // Escape is the last key read, so the frame is still in the picture when the corners are
        // checked.
        TestKey(27);
        EXPECT_EQ(DoAllMenu(), 0) << c.what;
        EXPECT_EQ(TestKeysLeft(), 0u) << c.what;
        EXPECT_EQ(TestChar(c.left, c.top), 0xDA) << c.what;
        EXPECT_EQ(TestChar(c.right, c.top), 0xBF) << c.what;
        EXPECT_EQ(TestChar(c.left, c.bottom), 0xC0) << c.what;
        EXPECT_EQ(TestChar(c.right, c.bottom), 0xD9) << c.what;
    }
}

TEST_F(MainMenuTest, HelpLineAndCheckMarksShowInTheSettings) {
    SetUpMenu();
    // The blank sets the mark and keeps the menu open, so the help line and the marked entry are
    // still visible when Escape is read.
    TestKeys({ExtKey(SC_RIGHT), ExtKey(SC_RIGHT), ' ', 27});
    DoAllMenu();
    // Screen cells hold code page 437 bytes, so the UTF-8 text is converted before comparing.
    EXPECT_EQ(TestText(1, 66, 25), Utf8ToCp437("Bei Fehlern muß die Zeile (bzw. der Block) nicht wiederholt werden"));
    EXPECT_EQ(TestText(21, 38, 3), "\xFB Nur Abschreiben ");
    EXPECT_EQ(MenuFlags(HauptMenue, 3, 1, 0) & MI_CHECKED, MI_CHECKED);
    EXPECT_EQ(TestText(1, 34, 1), " Datei  Bearbeiten  Einstellungen ");
}

TEST_F(MainMenuTest, InactiveExercisesCannotBeChosen) {
    SetUpMenu();
    // Enter on the inactive entry returns 0 without waiting for another key. Saved staying 1 shows
    // that no exercise produced a result.
    TestKeys({ExtKey(SC_RIGHT), 13});
    EXPECT_EQ(DoAllMenu(), 0);
    EXPECT_EQ(TestKeysLeft(), 0u);
    EXPECT_FALSE(TestScriptExhausted());
    EXPECT_EQ(TheSession.Saved, 1);
}

TEST_F(MainMenuTest, ChosenCommandRunsAndTheScreenIsRedrawn) {
    SetUpMenu();
    const int D = ExtKey(SC_DOWN);
    // Five Downs lead from item 1 to item 6; the first Enter chooses it, the second closes the
    // version box.
    TestKeys({D, D, D, D, D, 13, 13});
    EXPECT_EQ(DoAllMenu(), 0);
    EXPECT_EQ(TestKeysLeft(), 0u);
    EXPECT_TRUE(ScreenShows("    Velmor   Version 2.0"));
    // Until here the picture dates from that last Enter and still shows the box; this call brings
    // in the redrawn screen.
    kbhit();
    EXPECT_EQ(TestText(1, 19, 25), "(Men\x81 mit ESC)     ");
    EXPECT_FALSE(ScreenShows("Velmor   Version"));
}

} // namespace

namespace {

// The configuration menu moves " Fortschritt " one place to the right; its
// entries, the key hint's mark and the configuration's commands are found
// where the menus put them, never where another menu stands.
TEST(CommandPlaceTest, EntriesAreFoundWhereverTheirMenuStands) {
    struct Case {
        bool configMenu;
        int progressMenu;
    };
    // These tests have no fixture, so each round resets the state itself. The configuration menu
    // is set up before the progress menu and takes place 4, which pushes the latter to 5. Without
    // it, place 4 is the progress menu, whose item 12 has no command.
    for (const Case c : {Case{false, 4}, Case{true, 5}}) {
        TestReset();
        ResetVelmorState();
        SetUpMenu();
        if (c.configMenu) SetUpConfigMenu();
        SetUpProgressMenu();
        const struct {
            int menu, item;
            Cmd cmd;
        } entries[] = {
            {1, 1, Cmd::LoadText},           {1, 7, Cmd::None},
            {1, 8, Cmd::Leave},              {2, 2, Cmd::StartRunning},
            {3, 1, Cmd::None},               {c.progressMenu, 1, Cmd::History},
            {c.progressMenu, 3, Cmd::WeakKeys}, {4, 12, c.configMenu ? Cmd::LoadConfig : Cmd::None},
        };
        for (const auto &e : entries) {
            const Command *found = MenuCommand(e.menu, e.item);
            // An entry without a command may give a null pointer or Cmd::None; both count as none.
            EXPECT_EQ(found ? found->cmd : Cmd::None, e.cmd) << e.menu << "," << e.item << " " << c.configMenu;
        }
        SetKeyHint(true);
        EXPECT_NE(MenuFlags(HauptMenue, c.progressMenu, 5, 0) & MI_CHECKED, 0) << c.configMenu;
        EXPECT_TRUE(KeyHintOn());
    }
    ResetVelmorState();
}

// Every key of the main screen finds its command; keys without one, and a
// plain key with an extended key's code, find none.
TEST(CommandPlaceTest, KeysFindTheirCommands) {
    // An extended key is given as 0 with its scan code, a plain one as its character with scan
    // code 0. The pair 0, 0 is neither and must not match an unused field.
    const struct {
        int key, scan;
        Cmd cmd;
    } keys[] = {
        {0, SC_F2, Cmd::LoadText}, {0, SC_F7, Cmd::ProgressMenu}, {0, SC_F10, Cmd::MenuBar},
        {13, 0, Cmd::MenuBar},     {27, 0, Cmd::MenuBar},         {0, SC_UP, Cmd::LineUp},
        {0, SC_F9, Cmd::None},     {'x', 0, Cmd::None},           {SC_F2, 0, Cmd::None},
        {0, 0, Cmd::None},
    };
    for (const auto &k : keys) {
        const Command *found = KeyCommand(k.key, k.scan);
        EXPECT_EQ(found ? found->cmd : Cmd::None, k.cmd) << k.key << "," << k.scan;
    }
}

} // namespace
