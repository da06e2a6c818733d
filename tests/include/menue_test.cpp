/*
 * Tests a text-mode menu system by building a menu tree, queueing key presses in a test backend
 * and then running the blocking loops GetItem and GetMenu. The outcome is read from the return
 * value, the indices written through the pointers, the flags in the tree and the characters and
 * attributes on the test screen. Keys have to be queued before the loop starts, and drawing
 * becomes visible to the screen checks with the next kbhit. Tests share the fixture's tree layout
 * and the global MENU_FLAGS, which SetUp puts into a known state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console.h"
#include "menue.h"
#include "support.h"
#include "testbackend.h"

namespace {

const int UP = ExtKey(SC_UP), DOWN = ExtKey(SC_DOWN), LEFT = ExtKey(SC_LEFT), RIGHT = ExtKey(SC_RIGHT);
const int INS = ExtKey(SC_INS), DEL = ExtKey(SC_DEL), HOME = ExtKey(SC_HOME), END = ExtKey(SC_END);

// A new tree is built for each test, so tests may change flags freely. The fixture owns tree; a
// menu that a test builds itself has to be freed there.
class MenuTest : public testing::Test {
protected:
    // Menu 1 " Datei ": Laden (key L, help), Sichern (inactive), Ende.
    // Menu 2 " Optionen ": Block (toggle), Zehn (toggle, checked), A (group,
    // checked), B, C (group), Tempo with sub-items langsam (group, checked)
    // and schnell (group).
    // Menu 3 without title and without items, with help.
    void SetUp() override {
        TestReset();
        // Has to come before the assignment to MENU_FLAGS, because it sets the flags back to their
        // initial value.
        ResetMenue();
        // The initial flags open no pull-downs; the programs turn them on.
        MENU_FLAGS = 0xC2;
        // A null first argument starts a new tree. The later calls pass its root, and the items go
        // to the menu appended last, so the order of these calls is the structure of the tree.
        tree = AppendMenu(nullptr, " Datei ");
        AppendMenuItem(tree, " Laden   ", 0, 'L');
        // Attaches to the element appended just before, here Laden, so it cannot be moved below
        // the next append.
        AddHelp(tree, "Einen Text laden");
        AppendMenuItem(tree, " Sichern ", MI_INACTIVE, 0);
        AppendMenuItem(tree, " Ende ", 0, 0);
        AppendMenu(tree, " Optionen ");
        AppendMenuItem(tree, "  Block", MI_TOGGLE, 0);
        AppendMenuItem(tree, "  Zehn", MI_TOGGLE | MI_CHECKED, 0);
        AppendMenuItem(tree, "  A", MI_GROUP | MI_CHECKED, 0);
        AppendMenuItem(tree, "  B", MI_GROUP, 0);
        AppendMenuItem(tree, "  C", MI_GROUP, 0);
        AppendMenuItem(tree, " Tempo ", 0, 0);
        AppendSubItem(tree, "  langsam", MI_GROUP | MI_CHECKED, 0);
        AppendSubItem(tree, "  schnell", MI_GROUP, 0);
        AddHelp(tree, "Schnell laufen");
        AppendMenu(tree, nullptr);
        AddHelp(tree, "Ohne Titel");
    }
    void TearDown() override { FreeMenu(tree); }

    Menu *tree = nullptr;
};

TEST_F(MenuTest, TitlesPlaceTheMenusSideBySide) {
    AppendMenu(tree, "X");
    std::vector<int> edges;
    for (Menu *m = tree; m; m = m->Next) edges.push_back(m->LeftEdge);
    // Each edge is the sum of the title widths before it: 7 for " Datei ", then 10 for " Optionen
    // ", and 1 for the menu without a title. LeftEdge counts from 0, while screen columns count
    // from 1.
    EXPECT_EQ(edges, (std::vector<int>{0, 7, 17, 18}));
}

TEST_F(MenuTest, NewMenuItemTogglesTheShowKeyBitForAKey) {
    struct Case {
        int flags;
        char key;
        int expected;
    };
    // A key flips MI_SHOWKEY instead of setting it: flags 0 with 'L' show the key, and passing
    // MI_SHOWKEY together with 'L' hides it. With key 0 the flags stay as given.
    for (Case c : {Case{0, 'L', MI_SHOWKEY}, Case{MI_SHOWKEY, 'L', 0}, Case{MI_TOGGLE, 0, MI_TOGGLE},
                   Case{MI_SHOWKEY | MI_GROUP, 0, MI_SHOWKEY | MI_GROUP}}) {
        MenuItem *item = NewMenuItem("x", c.flags, c.key);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Flags, c.expected) << c.flags << " " << c.key;
        EXPECT_EQ(item->Key, c.key);
        // The item was never linked into a tree, so FreeMenu in TearDown would not reach it.
        FreeMenuItem(item);
    }
}

TEST_F(MenuTest, TextsAreOwnedCopies) {
    char title[] = "Temp";
    Menu *m = AppendMenu(nullptr, title);
    AppendMenuItem(m, title, 0, 0);
    // Changes the caller's buffer after both calls; the menu and the item must still read "Temp".
    // Callers can therefore pass temporary strings, as Numbered does.
    title[0] = 'X';
    EXPECT_STREQ(m->Title, "Temp");
    EXPECT_STREQ(m->FirstItem->Title, "Temp");
    EXPECT_NE(m->Title, title);
    FreeMenu(m);
}

TEST_F(MenuTest, HelpGoesToTheElementAppendedLast) {
    // MenuAddress counts from 1 and returns an untyped pointer. Item 0 stands for the menu itself
    // and sub-item 0 for the item itself, so this cast is right only for i above 0; the menu below
    // is cast to Menu instead.
    auto item = [&](int m, int i, int s) { return static_cast<MenuItem *>(MenuAddress(tree, m, i, s)); };
    EXPECT_STREQ(item(1, 1, 0)->Help, "Einen Text laden");
    EXPECT_EQ(item(1, 2, 0)->Help, nullptr);
    EXPECT_STREQ(item(2, 6, 2)->Help, "Schnell laufen");
    EXPECT_EQ(item(2, 6, 0)->Help, nullptr);
    EXPECT_STREQ(static_cast<Menu *>(MenuAddress(tree, 3, 0, 0))->Help, "Ohne Titel");
}

TEST_F(MenuTest, SubItemOfAMenuWithoutItemsBecomesItsFirstItem) {
    Menu *m = AppendMenu(nullptr, "M");
    // With no item to hang it under, the first sub-item becomes an item. The second call then
    // finds that item and goes below it.
    EXPECT_EQ(AppendSubItem(m, "erstes", 0, 0), 1);
    EXPECT_EQ(AppendSubItem(m, "zweites", 0, 0), 1);
    ASSERT_NE(m->FirstItem, nullptr);
    EXPECT_STREQ(m->FirstItem->Title, "erstes");
    EXPECT_STREQ(m->FirstItem->SubItem->Title, "zweites");
    EXPECT_EQ(AppendMenuItem(nullptr, "x", 0, 0), 0);
    EXPECT_EQ(AppendSubItem(nullptr, "x", 0, 0), 0);
    AddHelp(nullptr, "x");
    FreeMenu(m);
}

TEST_F(MenuTest, BarShowsTitlesInTheirColoursAndFillsTheRow) {
    MenuSetFlag(tree, 1, 0, 0, MI_INACTIVE);
    ShowMenuBar(tree, 2);
    // Brings the drawn bar onto the screen that TestText and TestAttr read.
    kbhit();
    EXPECT_EQ(TestText(1, 19, 1), " Datei  Optionen \x19 ");
    // An attribute is the background times 16 plus the text colour. Menu 1 is inactive (8 on 7),
    // menu 2 highlighted (15 on 0) and menu 3 plain (0 on 7). The untitled menu appears as a down
    // arrow, and the bar's colour runs on to column 80.
    EXPECT_EQ(TestAttr(2, 1), 0x78);
    EXPECT_EQ(TestAttr(9, 1), 0x0F);
    EXPECT_EQ(TestAttr(18, 1), 0x70);
    EXPECT_EQ(TestAttr(80, 1), 0x70);
    EXPECT_EQ(TestChar(80, 1), ' ');
}

// An inactive entry under the highlight takes the inactive colour unless
// a colour of its own is set; the colours can be set as one.
TEST_F(MenuTest, InactiveEntryUnderTheHighlight) {
    // In the first row the last colour is -1, so the inactive colour 8 stays and only the
    // highlight's background 0 is taken: 0x08. In the second row it is 0, which on the highlight's
    // background 7 gives 0x70.
    const struct {
        MenuColours colours;
        int highlighted, plain;  // the inactive entry's attribute
    } cases[] = {
        {{15, 0, 8, 7, 15, 0, -1}, 0x08, 0x78},
        {{15, 15, 7, 0, 0, 7, 0}, 0x70, 0x07},
    };
    for (const auto &c : cases) {
        SetMenuColours(c.colours);
        ShowMenuItem(tree->FirstItem, 10, 2, 11, 5, 2);
        kbhit();
        EXPECT_EQ(TestAttr(11, 4), c.highlighted);
        EXPECT_EQ(TestAttr(11, 3), c.colours.text | c.colours.background << 4);
        ShowMenuItem(tree->FirstItem, 10, 2, 11, 5, 1);
        kbhit();
        EXPECT_EQ(TestAttr(11, 4), c.plain);
    }
}

TEST_F(MenuTest, RowsShowCheckMarksKeysAndSubMenuArrows) {
    // The numbers are the left column, top row, width and height of the box, then the highlighted
    // entry. Entry n stands in row 2 + n, and the text starts one column inside the box. Three
    // entries need a height of 5, six need 8.
    ShowMenuItem(tree->FirstItem, 10, 2, 11, 5, 1);
    ShowMenuItem(tree->Next->FirstItem, 30, 2, 9, 8, 3);
    kbhit();
    EXPECT_EQ(TestText(11, 19, 3), " Laden  L");
    EXPECT_EQ(TestAttr(11, 3), 0x0F);
    EXPECT_EQ(TestAttr(11, 4), 0x78);
    EXPECT_EQ(TestAttr(11, 5), 0x70);
    EXPECT_EQ(TestText(31, 37, 3), "  Block");
    // The check mark replaces the first column, which is why the titles of markable entries begin
    // with two blanks. The key and the sub-menu arrow take the last column.
    EXPECT_EQ(TestText(31, 37, 4), "\xFB Zehn ");
    EXPECT_EQ(TestText(31, 37, 5), "\xFB A    ");
    EXPECT_EQ(TestAttr(31, 5), 0x0F);
    EXPECT_EQ(TestText(31, 37, 8), " Tempo\x1A");

    // Without flags the key letter and the arrow disappear, and 0 as the last argument highlights
    // no entry.
    MENU_FLAGS = 0;
    ShowMenuItem(tree->FirstItem, 10, 2, 11, 5, 0);
    ShowMenuItem(tree->Next->FirstItem, 30, 2, 9, 8, 0);
    kbhit();
    EXPECT_EQ(TestText(11, 19, 3), " Laden   ");
    EXPECT_EQ(TestText(31, 37, 8), " Tempo ");
}

TEST_F(MenuTest, HelpAreaIsClearedAndFilledRowByRow) {
    gotoxy(1, 24);
    cputs("alter Text, der weit nach rechts reicht......");
    MENU_HELP_W = 10;
    DrawMenuHelp("erste Zeile\nzweite\ndritte");
    kbhit();
    // The first line has 11 characters and is cut to the width of 10. The comma in column 11 is
    // left over from the old text, which proves that nothing outside the area is cleared.
    EXPECT_EQ(TestText(1, 11, 24), "erste Zeil,");
    EXPECT_EQ(TestText(1, 10, 25), "zweite    ");
    EXPECT_EQ(TestAttr(10, 25), 0x70);

    // With bit 0x80 off DrawMenuHelp draws nothing, so the earlier help text stays.
    MENU_FLAGS &= ~0x80;
    DrawMenuHelp("neu");
    kbhit();
    EXPECT_EQ(TestText(1, 3, 24), "ers");
}

// Entries titled E1, E2 ... under a menu titled title.
Menu *Numbered(const char *title, int n) {
    // The caller has to free the returned menu. The temporary string from c_str() is enough
    // because the titles are copied.
    Menu *m = AppendMenu(nullptr, title);
    for (int i = 1; i <= n; ++i) AppendMenuItem(m, ("E" + std::to_string(i)).c_str(), 0, 0);
    return m;
}

TEST_F(MenuTest, SubMenuKeepsItsFrameAboveTheLastRow) {
    MENU_FLAGS &= ~0x80;  // the help area would cover the bottom rows
    for (int entries : {13, 14}) {
        TestReset();
        Menu *m = Numbered("M", 8);
        // The sub-items go to the last item, E8, which is why seven DOWN keys are needed to reach
        // it. The first Enter then opens the sub-menu and the second takes its first entry.
        for (int i = 0; i < entries; ++i) AppendSubItem(m, "s", 0, 0);
        for (int i = 0; i < 7; ++i) TestKey(DOWN);
        TestKeys({13, 13});
        int it = -1, sub = -1;
        EXPECT_EQ(GetItem(m->FirstItem, 1, 2, &it, &sub), 13);
        EXPECT_EQ(it, 8);
        EXPECT_EQ(sub, 1);
        // The pull-down is 4 columns wide, so the sub-menu opens at column 3.
        int top = entries == 13 ? 10 : 9;
        EXPECT_EQ(TestChar(3, top), 0xDA) << entries;
        EXPECT_EQ(TestChar(3, top + entries + 1), 0xC0) << entries;
        EXPECT_EQ(TestChar(3, 24), 0xC0) << entries;
        FreeMenu(m);
    }
}

TEST_F(MenuTest, WidePullDownIsMovedLeftToStayOnScreen) {
    Menu *m = AppendMenu(nullptr, "M");
    AppendMenuItem(m, std::string(60, 'w').c_str(), 0, 0);
    TestKey(27);
    int it;
    EXPECT_EQ(GetItem(m->FirstItem, 35, 2, &it, nullptr), 27);
    // Sixty characters and two frame columns make 62. Starting at 35 the box would end in column
    // 96, so it is moved to 18, where it ends in column 79.
    EXPECT_EQ(TestChar(18, 2), 0xDA);
    EXPECT_EQ(TestChar(79, 2), 0xBF);
    EXPECT_EQ(TestChar(19, 3), 'w');
    FreeMenu(m);
}

TEST_F(MenuTest, ListsTooLongOrTooWideAreCutToTheScreen) {
    Menu *m = AppendMenu(nullptr, "M");
    for (int i = 0; i < 30; ++i) AppendMenuItem(m, std::string(90, 'a' + i % 26).c_str(), 0, 0);
    TestKeys({UP, 13});
    int it;
    EXPECT_EQ(GetItem(m->FirstItem, 40, 2, &it, nullptr), 13);
    // The frame fills rows 1 to 24, which leaves 22 entries. UP from the first wraps to the last
    // entry that fits, not to the thirtieth; its letter is 'a' + 21, the 'v' expected in row 23.
    EXPECT_EQ(it, 22);
    EXPECT_EQ(TestChar(1, 1), 0xDA);
    EXPECT_EQ(TestChar(79, 24), 0xD9);
    EXPECT_EQ(TestChar(80, 24), ' ');
    EXPECT_EQ(TestText(2, 78, 23), std::string(77, 'v'));
    FreeMenu(m);
}

TEST_F(MenuTest, ClosingAPullDownPutsTheScreenBack) {
    gotoxy(1, 3);
    cputs("darunter");
    TestKey(27);
    int it;
    GetItem(tree->FirstItem, 1, 2, &it, nullptr);
    // No kbhit has run since the pull-down closed, so the test screen still shows its frame. The
    // kbhit below makes the restored text visible.
    EXPECT_EQ(TestChar(1, 2), 0xDA);
    kbhit();
    EXPECT_EQ(TestText(1, 8, 3), "darunter");
    EXPECT_EQ(TestChar(1, 2), ' ');
}

// it and sub are 0 when the call ends without a choice, for example by Escape.
struct ItemCase {
    const char *name;
    std::vector<int> keys;
    int result, it, sub;
};

TEST_F(MenuTest, PullDownKeys) {
    const int PGUP = ExtKey(SC_PGUP), PGDN = ExtKey(SC_PGDN);
    const int CL = ExtKey(SC_CTRL_LEFT), CR = ExtKey(SC_CTRL_RIGHT);
    // Menu 2 has six entries and the highlight starts on the first. Left and right come back as
    // the bare scan codes 75 and 77, so that the caller can change menus. Inside the sub-menu,
    // Left returns to the pull-down, while Right and Escape end the whole call.
    const ItemCase cases[] = {
        {"enter", {13}, 13, 1, 0},
        {"up wraps to the last", {UP, 13, 13}, 13, 6, 1},
        {"down wraps to the first", {DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, 13}, 13, 1, 0},
        {"end, home", {END, HOME, DOWN, 13}, 13, 2, 0},
        {"pgdn, pgup", {PGDN, PGUP, 13}, 13, 1, 0},
        {"ctrl-right, ctrl-left", {CR, CL, 13}, 13, 1, 0},
        {"pgdn opens no sub-menu", {PGDN, 27}, 27, 0, 0},
        {"escape", {DOWN, 27}, 27, 0, 0},
        {"left", {DOWN, LEFT}, 75, 0, 0},
        {"right without sub-items", {RIGHT}, 77, 0, 0},
        {"enter opens the sub-menu", {END, 13, DOWN, 13}, 13, 6, 2},
        {"right opens the sub-menu", {END, RIGHT, 13}, 13, 6, 1},
        {"left closes only the sub-menu", {END, 13, LEFT, UP, 13}, 13, 5, 0},
        {"right inside the sub-menu", {END, 13, RIGHT}, 77, 0, 0},
        {"escape inside the sub-menu", {END, 13, 27}, 27, 0, 0},
        {"letters are ignored", {'b', ExtKey(SC_F1), 13}, 13, 1, 0},
    };
    for (const ItemCase &c : cases) {
        TestReset();
        for (int k : c.keys) TestKey(k);
        // Preset to -1 so that an expected 0 proves that GetItem wrote the value.
        int it = -1, sub = -1;
        EXPECT_EQ(GetItem(tree->Next->FirstItem, 8, 2, &it, &sub), c.result) << c.name;
        EXPECT_EQ(it, c.it) << c.name;
        EXPECT_EQ(sub, c.sub) << c.name;
        // The script holds just the keys needed, so the loop must not ask for a further key after
        // the last one.
        EXPECT_FALSE(TestScriptExhausted()) << c.name;
    }
}

TEST_F(MenuTest, EnterWithoutSubPointerChoosesTheItemItself) {
    TestKeys({END, 13});
    int it;
    // Tempo has sub-items, but without a place to store their number Enter chooses the item
    // directly, giving 6.
    EXPECT_EQ(GetItem(tree->Next->FirstItem, 8, 2, &it, nullptr), 13);
    EXPECT_EQ(it, 6);
    // A null list or a null item pointer ends the call with the Escape code, without waiting for a
    // key; the script is already used up here.
    EXPECT_EQ(GetItem(nullptr, 8, 2, &it, nullptr), 27);
    EXPECT_EQ(GetItem(tree->FirstItem, 8, 2, nullptr, nullptr), 27);
}

struct CheckCase {
    const char *name;
    std::vector<int> keys;
    std::vector<int> checked;  // items 1-5 of menu 2 that carry the check mark
    int it;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CheckCase. It makes messages show the case name instead of the raw bytes.
void PrintTo(const CheckCase &c, std::ostream *os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring a second testing::Test
// base beside the one in MenuTest.
class CheckMarkTest : public MenuTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(CheckMarkTest, SpaceInsAndDelChangeCheckMarksAtOnce) {
    const CheckCase &c = GetParam();
    for (int k : c.keys) TestKey(k);
    int it;
    // The result is not needed: the marks are changed in the tree while the loop runs, so they are
    // read from there afterwards.
    GetItem(tree->Next->FirstItem, 8, 2, &it, nullptr);
    std::vector<int> checked;
    for (int i = 1; i <= 5; ++i)
        if (MenuFlags(tree, 2, i, 0) & MI_CHECKED) checked.push_back(i);
    EXPECT_EQ(checked, c.checked) << c.name;
    EXPECT_EQ(it, c.it) << c.name;
}

// Items 2 and 3 start checked. Space acts and stays, while Ins and Del act and move on, wrapping
// from 6 to 1. Del clears a toggle, but in a group it selects the highlighted member as Ins does:
// on item 4 it gives {2, 4}, and on the checked item 3 the mark stays. Escape does not undo a
// change.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckMarkTest,
    testing::Values(CheckCase{"SpaceTwiceOnAToggle", {' ', ' ', 13}, {2, 3}, 1},
                    CheckCase{"SpaceOnAToggle", {' ', 13}, {1, 2, 3}, 1},
                    CheckCase{"InsOnACheckedToggleMovesOn", {DOWN, INS, 13}, {2, 3}, 3},
                    CheckCase{"DelOnAToggle", {DOWN, DEL, 13}, {3}, 3},
                    CheckCase{"DelOnTheCheckedGroupMember", {DOWN, DOWN, DEL, 13}, {2, 3}, 4},
                    CheckCase{"SpaceOnAnotherMember", {DOWN, DOWN, DOWN, DOWN, ' ', 13}, {2, 5}, 5},
                    CheckCase{"InsOnAnotherMember", {DOWN, DOWN, DOWN, INS, 13}, {2, 4}, 5},
                    CheckCase{"EscapeKeepsTheChange", {DOWN, DOWN, DOWN, DEL, 27}, {2, 4}, 0},
                    CheckCase{"SpaceOnAPlainEntry", {END, ' ', 13}, {2, 3}, 6},
                    CheckCase{"DelOnTheLastWraps", {END, DEL, 13}, {2, 3}, 1}),
    CaseName());

TEST_F(MenuTest, SubMenuGroupIsSeparateFromTheItems) {
    // RIGHT goes to menu 2, END to Tempo, Enter opens its sub-menu, and Space marks the second
    // sub-item. The mark on A among the items has to survive this.
    TestKeys({RIGHT, END, 13, DOWN, ' ', 27});
    int men, it, sub;
    EXPECT_EQ(GetMenu(tree, &men, &it, &sub), 27);
    EXPECT_EQ(MenuChecked(tree, 2, 6), 2);
    EXPECT_EQ(MenuChecked(tree, 2, 0), 3);
}

struct BarCase {
    const char *name;
    std::vector<int> keys;
    int result, men, it, sub;
};

TEST_F(MenuTest, MenuBarKeys) {
    // Enter on an inactive entry returns 27 like Escape, but men and it still name the entry;
    // after a real Escape they are 0. END moves within an open pull-down, whereas HOME in a menu
    // without items goes to the first menu.
    const BarCase cases[] = {
        {"enter in the first pull-down", {13}, 13, 1, 1, 0},
        {"inactive entry", {DOWN, 13}, 27, 1, 2, 0},
        {"escape", {DOWN, 27}, 27, 0, 0, 0},
        {"right opens the next pull-down", {RIGHT, DOWN, 13}, 13, 2, 2, 0},
        {"left wraps to the last menu", {LEFT, 13}, 13, 3, 0, 0},
        {"right wraps to the first menu", {LEFT, RIGHT, 13}, 13, 1, 1, 0},
        {"right inside a sub-menu", {RIGHT, END, 13, RIGHT, 13}, 13, 3, 0, 0},
        {"sub-item", {RIGHT, END, 13, DOWN, 13}, 13, 2, 6, 2},
        {"menu without items ignores letters", {LEFT, 'x', 8, HOME, 13}, 13, 1, 1, 0},
        {"end in a pull-down", {END, 13}, 13, 1, 3, 0},
    };
    for (const BarCase &c : cases) {
        TestReset();
        for (int k : c.keys) TestKey(k);
        int men = -1, it = -1, sub = -1;
        EXPECT_EQ(GetMenu(tree, &men, &it, &sub), c.result) << c.name;
        EXPECT_EQ(men, c.men) << c.name;
        EXPECT_EQ(it, c.it) << c.name;
        EXPECT_EQ(sub, c.sub) << c.name;
        EXPECT_FALSE(TestScriptExhausted()) << c.name;
    }
}

TEST_F(MenuTest, MenuBarShowsTheHelpOfTheHighlightedEntry) {
    MENU_HELP_Y = 25;
    MENU_HELP_H = 1;
    TestKeys({13});
    int men, it, sub;
    GetMenu(tree, &men, &it, &sub);
    // Read without a kbhit, so the screen is as it was while GetMenu waited for Enter: the help of
    // Laden is shown and its title highlighted. After the kbhit the title is back in the plain
    // colour.
    EXPECT_EQ(TestText(1, 16, 25), "Einen Text laden");
    EXPECT_EQ(TestAttr(1, 1), 0x0F);
    kbhit();
    EXPECT_EQ(TestAttr(1, 1), 0x70);
}

TEST_F(MenuTest, InitialFlagsShowTheBarOnly) {
    // Undoes the 0xC2 from SetUp. The initial 450 is 0x1C2, so the two differ in bit 0x100, and
    // with it set Enter chooses the menu itself and item 0.
    ResetMenue();
    EXPECT_EQ(MENU_FLAGS, 450);
    TestKeys({RIGHT, 13});
    int men, it = -1, sub = -1;
    EXPECT_EQ(GetMenu(tree, &men, &it, &sub), 13);
    EXPECT_EQ(men, 2);
    EXPECT_EQ(it, 0);
    EXPECT_EQ(sub, 0);
    // One script serves the next two calls, each reading up to its own Enter. END goes to the last
    // menu and Ctrl-Left to the first.
    TestKeys({END, 13, ExtKey(SC_CTRL_LEFT), 13});
    GetMenu(tree, &men, &it, &sub);
    EXPECT_EQ(men, 3);
    GetMenu(tree, &men, &it, &sub);
    EXPECT_EQ(men, 1);
    EXPECT_EQ(GetMenu(nullptr, &men, &it, &sub), 27);
}

TEST_F(MenuTest, InactiveMenuCannotBeChosen) {
    MenuSetFlag(tree, 3, 0, 0, MI_INACTIVE);
    TestKeys({LEFT, 13});
    int men, it, sub;
    // LEFT wraps to menu 3. Enter there returns 27, but men still tells which inactive menu was
    // meant.
    EXPECT_EQ(GetMenu(tree, &men, &it, &sub), 27);
    EXPECT_EQ(men, 3);
}

TEST_F(MenuTest, MenuCheckedFindsTheFirstCheckedGroupMember) {
    struct Case {
        int m, inum;
        int expected;
    };
    // The second number picks the list: 0 for the items of the menu, n for the sub-items of item
    // n. Zehn at position 2 is checked too, but it is a toggle and is passed over, so the answer
    // is 3. Lists that do not exist or have no checked member give 0.
    EXPECT_EQ(MenuChecked(tree, 2, 0), 3);
    EXPECT_EQ(MenuChecked(tree, 2, 6), 1);
    for (Case c : {Case{1, 0, 0}, Case{3, 0, 0}, Case{9, 0, 0}, Case{2, 1, 0}, Case{2, 40, 0}, Case{0, 0, 0}})
        EXPECT_EQ(MenuChecked(tree, c.m, c.inum), c.expected) << c.m << "/" << c.inum;
    MenuSetFlag(tree, 2, 5, 0, MI_CHECKED);
    MenuClearFlag(tree, 2, 3, 0, MI_CHECKED);
    EXPECT_EQ(MenuChecked(tree, 2, 0), 5);
    // MenuSetFlag does not clear the other members, so 4 and 5 are both checked now and the first
    // one counts.
    MenuSetFlag(tree, 2, 4, 0, MI_CHECKED);
    EXPECT_EQ(MenuChecked(tree, 2, 0), 4);
    // Clears the marks of the whole group and leaves the toggle Zehn checked.
    MenuMutEx(tree->Next->FirstItem);
    EXPECT_EQ(MenuChecked(tree, 2, 0), 0);
    EXPECT_EQ(MenuFlags(tree, 2, 2, 0), MI_TOGGLE | MI_CHECKED);
}

TEST_F(MenuTest, AddressesThatDoNotExistChangeNothing) {
    EXPECT_EQ(MenuAddress(tree, 4, 0, 0), nullptr);
    EXPECT_EQ(MenuAddress(tree, 1, 4, 0), nullptr);
    EXPECT_EQ(MenuAddress(tree, 1, 1, 1), nullptr);
    EXPECT_EQ(MenuAddress(tree, 0, 0, 0), nullptr);
    // With item 0 the address is the menu itself, and the sub-item number is ignored.
    EXPECT_EQ(MenuAddress(tree, 2, 0, 5), tree->Next);
    EXPECT_EQ(MenuFlags(tree, 1, 9, 0), -1);
    MenuSetFlag(tree, 1, 9, 0, MI_INACTIVE);
    MenuSetFlag(tree, 2, 6, 3, MI_INACTIVE);
    // MI_SHOWKEY is masked out because Laden got it through its key; what remains must be the
    // flags from SetUp.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(MenuFlags(tree, 1, i, 0) & ~MI_SHOWKEY, i == 2 ? MI_INACTIVE : 0);
    EXPECT_EQ(MenuFlags(tree, 2, 6, 2), MI_GROUP);
    // The counterpart with a valid address: the new flag is added and MI_GROUP stays.
    MenuSetFlag(tree, 2, 6, 2, MI_INACTIVE);
    EXPECT_EQ(MenuFlags(tree, 2, 6, 2), MI_GROUP | MI_INACTIVE);
}

} // namespace
