// Pull-down menus with one level of sub-menus, check marks, groups of
// mutually exclusive entries, inactive entries and a help line.
#pragma once

struct MenuItem {
    MenuItem *Next;
    int Flags;
    int SubWidth;
    char *Title;
    char *Help;
    char Key;
    MenuItem *SubItem;
};

struct Menu {
    Menu *Next;
    int LeftEdge;
    int Flags;
    int Width;
    char *Title;
    char *Help;
    MenuItem *FirstItem;
};

// Entry flags.
constexpr int MI_INACTIVE = 0x01;
constexpr int MI_SHOWKEY = 0x02;
constexpr int MI_TOGGLE = 0x08;
constexpr int MI_CHECKED = 0x10;
constexpr int MI_GROUP = 0x20;

extern int MENU_BORDER_COLOR, MENU_TEXT_COLOR, MENU_INACTIVE_COLOR, MENU_BACKGROUND_COLOR;
extern int MENU_ACTIVE_COLOR, MENU_ACTIVE_BACK, MENU_FLAGS;
extern int MENU_HELP_X, MENU_HELP_Y, MENU_HELP_W, MENU_HELP_H;

Menu *AppendMenu(Menu *menu, const char *title);
MenuItem *NewMenuItem(const char *title, int flags, char key);
int AppendMenuItem(Menu *menu, const char *title, int flags, char key);
int AppendSubItem(Menu *menu, const char *title, int flags, char key);
void AddHelp(Menu *menu, const char *help);
void FreeMenuItem(MenuItem *item);
void FreeMenu(Menu *menu);

void ShowMenuBar(Menu *menu, int n);
void ShowMenuItem(MenuItem *item, int x, int y, int w, int h, int n);
void DrawMenuBorder(int l, int t, int w, int h);
void DrawMenuHelp(const char *help);

int GetMenu(Menu *menu, int *men, int *it, int *sub);
// GetMenu with menu number first highlighted (and pulled down) at the
// start; a number that does not exist starts at menu 1.
int GetMenuFrom(Menu *menu, int first, int *men, int *it, int *sub);
int GetItem(MenuItem *item, int left, int top, int *it, int *sub);

void *MenuAddress(Menu *menu, int m, int i, int s);
int MenuFlags(Menu *menu, int m, int i, int s);
void MenuSetFlag(Menu *menu, int m, int i, int s, int f);
void MenuClearFlag(Menu *menu, int m, int i, int s, int f);
int MenuChecked(Menu *menu, int m, int inum);
void MenuMutEx(MenuItem *item);

// Puts every setting of this module back to its initial value (tests).
void ResetMenue();
