// Pull-down menus with one level of sub-menus, check marks, groups of
// mutually exclusive entries, inactive entries and a help line.
#pragma once

// One entry of a pull-down or of a sub-menu. Every text is an owned copy.
struct MenuItem {
    MenuItem *Next;
    int Flags;          // MI_ bits
    int SubWidth;       // 0; nothing reads it
    char *Title;        // null: a blank row
    char *Help;         // shown in the help area while the entry is highlighted
    char Key;           // shown at the row's right end with MI_SHOWKEY; 0: none
    MenuItem *SubItem;  // the sub-menu, only on entries of a pull-down
};

// One title of the menu bar, with its pull-down.
struct Menu {
    Menu *Next;
    int LeftEdge;  // columns taken by the titles before it; the title starts at LeftEdge + 1
    int Flags;     // MI_INACTIVE only
    int Width;     // 0; nothing reads it
    char *Title;   // null: shown as one arrow
    char *Help;
    MenuItem *FirstItem;
};

// Entry flags. An inactive entry can be highlighted, but choosing it counts
// as cancelling; a separator is an inactive entry.
constexpr int MI_INACTIVE = 0x01;
constexpr int MI_SHOWKEY = 0x02;
constexpr int MI_TOGGLE = 0x08;
constexpr int MI_CHECKED = 0x10;
// All MI_GROUP entries of one list form a group with at most one checked.
constexpr int MI_GROUP = 0x20;

// Option bits of MENU_FLAGS.
constexpr int MF_KEYS = 0x02;      // entry keys shown
constexpr int MF_ARROWS = 0x40;    // an arrow on entries with a sub-menu
constexpr int MF_HELP = 0x80;      // help texts in the help area
constexpr int MF_BAR_ONLY = 0x100; // the bar without pull-downs

// Colours, options (MF_ bits) and the help area (column, row, width,
// height); read at every draw.
extern int MENU_BORDER_COLOR, MENU_TEXT_COLOR, MENU_INACTIVE_COLOR, MENU_BACKGROUND_COLOR;
extern int MENU_ACTIVE_COLOR, MENU_ACTIVE_BACK, MENU_FLAGS;
// The foreground of an inactive entry under the highlight; -1 takes
// MENU_INACTIVE_COLOR. A grey scale has no one grey that reads on both the
// plain and the highlighted background.
extern int MENU_INACTIVE_ACTIVE_COLOR;
extern int MENU_HELP_X, MENU_HELP_Y, MENU_HELP_W, MENU_HELP_H;

// Every colour of the menus, to be set as one.
struct MenuColours {
    int border, text, inactive, background, active, activeBack, inactiveActive;
};
void SetMenuColours(const MenuColours &c);

// Appends a menu titled title (copied; may be null) to the bar menu and
// returns the bar's head: the new menu when menu is null, menu unchanged
// when memory runs out.
Menu *AppendMenu(Menu *menu, const char *title);
// A new unlinked entry, or null without memory. A non-zero key toggles
// MI_SHOWKEY in flags, so a key given without that bit is shown.
MenuItem *NewMenuItem(const char *title, int flags, char key);
// Appends an entry to the pull-down of the last menu; 1, or 0 for a null
// menu or without memory.
int AppendMenuItem(Menu *menu, const char *title, int flags, char key);
// Appends an entry to the sub-menu of the last entry of the last menu (to
// the pull-down when that has no entries yet); 1, or 0 as AppendMenuItem.
int AppendSubItem(Menu *menu, const char *title, int flags, char key);
// Gives a copy of help to what was appended last: the last sub-item, else
// the last entry, else the last menu. Call it right after the append.
void AddHelp(Menu *menu, const char *help);
// Release a list of entries or of menus with everything they own; null is
// allowed.
void FreeMenuItem(MenuItem *item);
void FreeMenu(Menu *menu);

// Draws the bar on row 1 with menu n (from 1; 0: none) highlighted.
void ShowMenuBar(Menu *menu, int n);
// Draws the rows of the list item inside the frame at (x, y) of w x h cells
// with entry n (from 1) highlighted; rows beyond the frame are not drawn.
void ShowMenuItem(MenuItem *item, int x, int y, int w, int h, int n);
// Draws a single-line frame of w x h cells; the inside stays.
void DrawMenuBorder(int l, int t, int w, int h);
// Clears the help area and writes help (may be null) into it, each "\n"
// starting its next row; does nothing without MF_HELP.
void DrawMenuHelp(const char *help);

// Runs the menu bar from menu 1. Returns 13 with the choice in *men, *it,
// *sub (each from 1; 0 for the menu or the entry itself), or 27 when
// cancelled or when the chosen record is inactive or missing. Check marks
// change at once, whatever it returns.
int GetMenu(Menu *menu, int *men, int *it, int *sub);
// GetMenu with menu number first highlighted (and pulled down) at the
// start; a number that does not exist starts at menu 1.
int GetMenuFrom(Menu *menu, int first, int *men, int *it, int *sub);
// Runs one pull-down (sub non-null, which may open sub-menus) or sub-menu
// (sub null) whose frame opens at (left, top), moved to stay on the screen.
// Returns 13 with the entry in *it (and the sub-entry in *sub, else 0), 27
// for Escape or a null item or it, or the scan code SC_LEFT or SC_RIGHT
// when the user leaves it sideways.
int GetItem(MenuItem *item, int left, int top, int *it, int *sub);

// The record at menu m, entry i, sub-entry s (each from 1): a Menu when
// i < 1, else a MenuItem (the entry itself when s < 1); null when it does
// not exist. The caller casts by i.
void *MenuAddress(Menu *menu, int m, int i, int s);
// The Flags of that record, or -1 when it does not exist.
int MenuFlags(Menu *menu, int m, int i, int s);
// Set or clear the bits f of that record's Flags (nothing when it does not
// exist); the rest of its group is not touched.
void MenuSetFlag(Menu *menu, int m, int i, int s, int f);
void MenuClearFlag(Menu *menu, int m, int i, int s, int f);
// The number (from 1) of the first checked group entry of menu m's
// pull-down (inum < 1) or of its entry inum's sub-menu; 0 for none or a
// missing list.
int MenuChecked(Menu *menu, int m, int inum);
// Unchecks every group entry of the list from item on.
void MenuMutEx(MenuItem *item);

// Puts every setting of this module back to its initial value (tests).
void ResetMenue();
