#include "menue.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "console.h"

int MENU_BORDER_COLOR = 15, MENU_TEXT_COLOR = 0, MENU_INACTIVE_COLOR = 8, MENU_BACKGROUND_COLOR = 7;
int MENU_ACTIVE_COLOR = 15, MENU_ACTIVE_BACK = 0, MENU_FLAGS = 450;
int MENU_INACTIVE_ACTIVE_COLOR = -1;
int MENU_HELP_X = 1, MENU_HELP_Y = 24, MENU_HELP_W = 40, MENU_HELP_H = 2;

void ResetMenue() {
    MENU_BORDER_COLOR = 15;
    MENU_TEXT_COLOR = 0;
    MENU_INACTIVE_COLOR = 8;
    MENU_BACKGROUND_COLOR = 7;
    MENU_ACTIVE_COLOR = 15;
    MENU_ACTIVE_BACK = 0;
    MENU_INACTIVE_ACTIVE_COLOR = -1;
    MENU_FLAGS = 450;
    MENU_HELP_X = 1;
    MENU_HELP_Y = 24;
    MENU_HELP_W = 40;
    MENU_HELP_H = 2;
}

void SetMenuColours(const MenuColours &c) {
    MENU_BORDER_COLOR = c.border;
    MENU_TEXT_COLOR = c.text;
    MENU_INACTIVE_COLOR = c.inactive;
    MENU_BACKGROUND_COLOR = c.background;
    MENU_ACTIVE_COLOR = c.active;
    MENU_ACTIVE_BACK = c.activeBack;
    MENU_INACTIVE_ACTIVE_COLOR = c.inactiveActive;
}

namespace {

// The most entries and the widest frame that fit between row 1 and row 25
// and inside columns 1-79; longer lists and titles are cut.
constexpr int MAX_ENTRIES = SCREEN_H - 3;
constexpr int MAX_WIDTH = SCREEN_W - 1;

// An owned copy of text; null for null or without memory.
char *CopyText(const char *text) {
    if (!text) return nullptr;
    size_t n = strlen(text) + 1;
    char *copy = new (std::nothrow) char[n];
    if (copy) memcpy(copy, text, n);
    return copy;
}

int TextLength(const char *text) { return text ? static_cast<int>(strlen(text)) : 0; }

Menu *LastMenu(Menu *menu) {
    while (menu && menu->Next) menu = menu->Next;
    return menu;
}

MenuItem *LastItem(MenuItem *item) {
    while (item && item->Next) item = item->Next;
    return item;
}

void AppendTo(MenuItem *&list, MenuItem *item) {
    // LastItem gives null for an empty list; the reference parameter then lets the new item become
    // the head in the owner's own field.
    if (MenuItem *last = LastItem(list)) last->Next = item;
    else list = item;
}

// Entry k (from 1) of a list, or null.
MenuItem *NthItem(MenuItem *item, int k) {
    if (k < 1) return nullptr;
    for (; item && k > 1; --k) item = item->Next;
    return item;
}

Menu *NthMenu(Menu *menu, int k) {
    if (k < 1) return nullptr;
    for (; menu && k > 1; --k) menu = menu->Next;
    return menu;
}

// The entry list of an address: the items of menu m (inum < 1) or the
// sub-items of its item inum; null when it does not exist.
MenuItem *EntryList(Menu *menu, int m, int inum) {
    Menu *mn = NthMenu(menu, m);
    if (!mn) return nullptr;
    if (inum < 1) return mn->FirstItem;
    MenuItem *it = NthItem(mn->FirstItem, inum);
    return it ? it->SubItem : nullptr;
}

// The flags field of an address, or null when it does not exist.
int *FlagsOf(Menu *menu, int m, int i, int s) {
    void *p = MenuAddress(menu, m, i, s);
    if (!p) return nullptr;
    // The cast depends on the same test, i < 1, by which MenuAddress decides between a Menu and a
    // MenuItem. The two must stay in step.
    return i < 1 ? &static_cast<Menu *>(p)->Flags : &static_cast<MenuItem *>(p)->Flags;
}

// The colours of a bar title or entry row.
void RowColors(bool highlighted, bool inactive) {
    int inactiveActive = MENU_INACTIVE_ACTIVE_COLOR < 0 ? MENU_INACTIVE_COLOR : MENU_INACTIVE_ACTIVE_COLOR;
    if (highlighted) Colors(inactive ? inactiveActive : MENU_ACTIVE_COLOR, MENU_ACTIVE_BACK);
    else Colors(inactive ? MENU_INACTIVE_COLOR : MENU_TEXT_COLOR, MENU_BACKGROUND_COLOR);
}

void Set(int *p, int v) {
    if (p) *p = v;
}

// Space, Ins (on = 1) or Del (on = 0) on entry e of list: a group member is
// checked alone, a toggle entry inverted (on < 0) or set.
void ChangeCheck(MenuItem *list, MenuItem *e, int on) {
    // MI_GROUP takes precedence over MI_TOGGLE, and on is not looked at here: Del on a group entry
    // checks it as well. Clearing the whole group first and then setting this one keeps at most
    // one checked.
    if (e->Flags & MI_GROUP) {
        MenuMutEx(list);
        e->Flags |= MI_CHECKED;
    } else if (e->Flags & MI_TOGGLE) {
        bool checked = on < 0 ? !(e->Flags & MI_CHECKED) : on > 0;
        e->Flags = checked ? e->Flags | MI_CHECKED : e->Flags & ~MI_CHECKED;
    }
}

} // namespace

Menu *AppendMenu(Menu *menu, const char *title) {
    auto *m = new (std::nothrow) Menu{};
    if (!m) return menu;
    m->Title = CopyText(title);
    // Runs before m is linked, so only the earlier titles count. A null title counts 1 because
    // ShowMenuBar draws it as one arrow: after a title of 5 characters and a null one, LeftEdge is
    // 6 and the new title starts in column 7.
    for (Menu *p = menu; p; p = p->Next) m->LeftEdge += p->Title ? TextLength(p->Title) : 1;
    if (!menu) return m;
    LastMenu(menu)->Next = m;
    return menu;
}

MenuItem *NewMenuItem(const char *title, int flags, char key) {
    auto *item = new (std::nothrow) MenuItem{};
    if (!item) return nullptr;
    item->Flags = key ? flags ^ MI_SHOWKEY : flags;
    item->Key = key;
    item->Title = CopyText(title);
    return item;
}

int AppendMenuItem(Menu *menu, const char *title, int flags, char key) {
    Menu *last = LastMenu(menu);
    if (!last) return 0;
    MenuItem *item = NewMenuItem(title, flags, key);
    if (!item) return 0;
    AppendTo(last->FirstItem, item);
    return 1;
}

int AppendSubItem(Menu *menu, const char *title, int flags, char key) {
    Menu *last = LastMenu(menu);
    if (!last) return 0;
    MenuItem *item = NewMenuItem(title, flags, key);
    if (!item) return 0;
    if (MenuItem *parent = LastItem(last->FirstItem)) AppendTo(parent->SubItem, item);
    else last->FirstItem = item;
    return 1;
}

void AddHelp(Menu *menu, const char *help) {
    Menu *last = LastMenu(menu);
    if (!last) return;
    // Points at the owning field, starting with the menu's and moving to the deepest last record,
    // so that one replacement below serves all three cases.
    char **target = &last->Help;
    if (MenuItem *item = LastItem(last->FirstItem)) {
        MenuItem *sub = LastItem(item->SubItem);
        target = sub ? &sub->Help : &item->Help;
    }
    delete[] *target;
    *target = CopyText(help);
}

void FreeMenuItem(MenuItem *item) {
    while (item) {
        // The link is read before its record is deleted. Siblings are handled by the loop and only
        // sub-lists by recursion, so a long list does not deepen the stack.
        MenuItem *next = item->Next;
        FreeMenuItem(item->SubItem);
        delete[] item->Title;
        delete[] item->Help;
        delete item;
        item = next;
    }
}

void FreeMenu(Menu *menu) {
    while (menu) {
        Menu *next = menu->Next;
        FreeMenuItem(menu->FirstItem);
        delete[] menu->Title;
        delete[] menu->Help;
        delete menu;
        menu = next;
    }
}

void ShowMenuBar(Menu *menu, int n) {
    gotoxy(1, 1);
    int col = 0;
    int k = 1;
    // Counting from 1 means that n = 0 highlights nothing. Titles that reach past the last column
    // are cut there.
    for (Menu *m = menu; m && col < SCREEN_W; m = m->Next, ++k) {
        RowColors(k == n, m->Flags & MI_INACTIVE);
        if (!m->Title) {
            putch(0x19);
            ++col;
        }
        for (const char *p = m->Title; p && *p && col < SCREEN_W; ++p, ++col) putch(static_cast<unsigned char>(*p));
    }
    Colors(MENU_TEXT_COLOR, MENU_BACKGROUND_COLOR);
    for (; col < SCREEN_W; ++col) putch(' ');
}

// Entries beyond the h - 2 rows inside the frame are not drawn.
void ShowMenuItem(MenuItem *item, int x, int y, int w, int h, int n) {
    int k = 1;
    for (MenuItem *e = item; e && k <= h - 2; e = e->Next, ++k) {
        RowColors(k == n, e->Flags & MI_INACTIVE);
        gotoxy(x + 1, y + k);
        int col = 0;
        for (const char *p = e->Title; p && *p && col < w - 2; ++p, ++col) putch(static_cast<unsigned char>(*p));
        for (; col < w - 2; ++col) putch(' ');
        // The mark is drawn after the title and replaces its first character, so titles of
        // checkable entries need a spare first column.
        if ((e->Flags & (MI_TOGGLE | MI_GROUP)) && (e->Flags & MI_CHECKED)) {
            gotoxy(x + 1, y + k);
            putch(0xFB);
        }
        if ((MENU_FLAGS & MF_KEYS) && (e->Flags & MI_SHOWKEY) && e->Key) {
            gotoxy(x + w - 2, y + k);
            putch(static_cast<unsigned char>(e->Key));
        }
        // Uses the same cell as the key and is drawn later, so an entry with both shows the arrow.
        if ((MENU_FLAGS & MF_ARROWS) && e->SubItem) {
            gotoxy(x + w - 2, y + k);
            putch(0x1A);
        }
    }
}

void DrawMenuBorder(int l, int t, int w, int h) {
    gotoxy(l, t);
    putch(0xDA);
    for (int i = 0; i < w - 2; ++i) putch(0xC4);
    putch(0xBF);
    for (int y = t + 1; y < t + h - 1; ++y) {
        gotoxy(l, y);
        putch(0xB3);
        gotoxy(l + w - 1, y);
        putch(0xB3);
    }
    gotoxy(l, t + h - 1);
    putch(0xC0);
    for (int i = 0; i < w - 2; ++i) putch(0xC4);
    putch(0xD9);
}

void DrawMenuHelp(const char *help) {
    if (!(MENU_FLAGS & MF_HELP)) return;
    Colors(MENU_TEXT_COLOR, MENU_BACKGROUND_COLOR);
    // The area is cleared even for a null help, which removes the text of the entry highlighted
    // before.
    for (int row = 0; row < MENU_HELP_H; ++row) {
        gotoxy(MENU_HELP_X, MENU_HELP_Y + row);
        for (int col = 0; col < MENU_HELP_W; ++col) putch(' ');
    }
    int row = 0, col = 0;
    gotoxy(MENU_HELP_X, MENU_HELP_Y);
    for (const char *p = help; p && *p && row < MENU_HELP_H; ++p) {
        if (*p == '\n') {
            col = 0;
            gotoxy(MENU_HELP_X, MENU_HELP_Y + ++row);
        } else if (col < MENU_HELP_W) {
            putch(static_cast<unsigned char>(*p));
            ++col;
        }
    }
}

int GetItem(MenuItem *item, int left, int top, int *it, int *sub) {
    if (!item || !it) return 27;
    *it = 0;
    Set(sub, 0);
    // count stops at MAX_ENTRIES, and cur never passes it, so the highlight cannot move to an
    // entry that has no row.
    int count = 0, width = 0;
    for (MenuItem *e = item; e && count < MAX_ENTRIES; e = e->Next, ++count)
        if (TextLength(e->Title) > width) width = TextLength(e->Title);
    width = width + 2 > MAX_WIDTH ? MAX_WIDTH : width + 2;
    int height = count + 2;
    // Keeps the right border in column SCREEN_W - 1. With 80 columns, left 70 and width 20 give
    // 90, so left becomes 60 and the frame covers 60 to 79.
    if (left + width > SCREEN_W) left = SCREEN_W - width;
    if (top + height > SCREEN_H) top = SCREEN_H - height;
    if (left < 1) left = 1;
    if (top < 1) top = 1;

    SavedRect covered(left, top, left + width - 1, top + height - 1);
    Colors(MENU_BORDER_COLOR, MENU_BACKGROUND_COLOR);
    DrawMenuBorder(left, top, width, height);

    int cur = 1;
    int result = 0;
    // Every pass redraws all rows, which is how a moved highlight or a changed check mark becomes
    // visible. cur stays within 1 to count, so NthItem finds an entry.
    while (!result) {
        ShowMenuItem(item, left, top, width, height, cur);
        MenuItem *e = NthItem(item, cur);
        DrawMenuHelp(e->Help);
        // A sub-menu is run with a null sub, so nothing opens below it and Enter there simply
        // chooses.
        bool opens = e->SubItem && sub;
        int c = getch();
        // An extended key arrives as 0 followed by its scan code. Keeping the two apart prevents a
        // typed letter with the same number from acting as a cursor key.
        int scan = c == 0 ? getch() : 0;
        if (c == 27) {
            result = 27;
        } else if (c == ' ') {
            ChangeCheck(item, e, -1);
        } else if ((c == 13 || scan == SC_RIGHT) && opens) {
            // The sub-menu's own entry number goes into *sub: its third entry under entry 2 gives
            // *it = 2 and *sub = 3. SC_LEFT falls to the default, which closes just the sub-menu
            // and continues here, while Escape and SC_RIGHT leave this pull-down too.
            switch (GetItem(e->SubItem, left + width - 2, top + cur, sub, nullptr)) {
            case 13: *it = cur; result = 13; break;
            case 27: result = 27; break;
            case SC_RIGHT: result = SC_RIGHT; break;
            default: break;
            }
        } else if (c == 13) {
            *it = cur;
            result = 13;
        } else if (scan == SC_RIGHT || scan == SC_LEFT) {
            result = scan;
        } else if (scan == SC_UP) {
            cur = cur > 1 ? cur - 1 : count;
        } else if (scan == SC_DOWN) {
            cur = cur < count ? cur + 1 : 1;
        } else if (scan == SC_HOME || scan == SC_PGUP || scan == SC_CTRL_LEFT) {
            cur = 1;
        } else if (scan == SC_END || scan == SC_PGDN || scan == SC_CTRL_RIGHT) {
            cur = count;
        } else if (scan == SC_INS || scan == SC_DEL) {
            // Ins passes 1 and Del 0; both then step on, so that several entries can be set in a
            // row. Space stays where it is.
            ChangeCheck(item, e, scan == SC_INS);
            cur = cur < count ? cur + 1 : 1;
        }
    }
    return result;
}

int GetMenu(Menu *menu, int *men, int *it, int *sub) { return GetMenuFrom(menu, 1, men, it, sub); }

int GetMenuFrom(Menu *menu, int first, int *men, int *it, int *sub) {
    if (!menu) {
        ShowMenuBar(nullptr, 0);
        return 27;
    }
    int count = 0;
    for (Menu *m = menu; m; m = m->Next) ++count;
    int cur = first >= 1 && first <= count ? first : 1;
    int result = 0;
    while (!result) {
        ShowMenuBar(menu, cur);
        Menu *m = NthMenu(menu, cur);
        // Decided anew for each menu, since one without entries is handled on the bar itself.
        bool pullDown = m->FirstItem && !(MENU_FLAGS & MF_BAR_ONLY);
        int key;
        if (pullDown) {
            // A null it makes GetItem return 27 at once, which ends the loop as a cancel.
            key = GetItem(m->FirstItem, m->LeftEdge + 1, 2, it, sub);
        } else {
            DrawMenuHelp(m->Help);
            int c = getch();
            // Scan codes and control characters share key from here on; printable characters
            // become 0 so that none is taken for a scan code.
            key = c == 0 ? getch() : c < 32 ? c : 0;
        }
        switch (key) {
        case 13:
            Set(men, cur);
            if (!pullDown) {
                Set(it, 0);
                Set(sub, 0);
            }
            result = 13;
            break;
        case 27:
            Set(men, 0);
            Set(it, 0);
            Set(sub, 0);
            result = 27;
            break;
        case SC_LEFT: cur = cur > 1 ? cur - 1 : count; break;
        case SC_RIGHT: cur = cur < count ? cur + 1 : 1; break;
        case SC_HOME: case SC_PGUP: case SC_CTRL_LEFT: cur = 1; break;
        case SC_END: case SC_PGDN: case SC_CTRL_RIGHT: cur = count; break;
        default: break;
        }
    }
    ShowMenuBar(menu, 0);
    if (result == 13) {
        // The choice is looked up again by its numbers. A null men gives menu 0, which does not
        // exist, and so counts as cancelled. When the result turns into 27 here, the numbers
        // already stored remain, so callers must go by the return value.
        int f = MenuFlags(menu, men ? *men : 0, it ? *it : 0, sub ? *sub : 0);
        if (f < 0 || (f & MI_INACTIVE)) result = 27;
    }
    return result;
}

void *MenuAddress(Menu *menu, int m, int i, int s) {
    Menu *mn = NthMenu(menu, m);
    if (!mn || i < 1) return mn;
    MenuItem *it = NthItem(mn->FirstItem, i);
    if (!it || s < 1) return it;
    return NthItem(it->SubItem, s);
}

int MenuFlags(Menu *menu, int m, int i, int s) {
    int *f = FlagsOf(menu, m, i, s);
    return f ? *f : -1;
}

void MenuSetFlag(Menu *menu, int m, int i, int s, int f) {
    if (int *p = FlagsOf(menu, m, i, s)) *p |= f;
}

void MenuClearFlag(Menu *menu, int m, int i, int s, int f) {
    if (int *p = FlagsOf(menu, m, i, s)) *p &= ~f;
}

int MenuChecked(Menu *menu, int m, int inum) {
    int k = 1;
    // k counts every entry, not just group members, so the result can be used directly as an entry
    // number for MenuAddress.
    for (MenuItem *e = EntryList(menu, m, inum); e; e = e->Next, ++k)
        if ((e->Flags & MI_GROUP) && (e->Flags & MI_CHECKED)) return k;
    return 0;
}

// Pass the head of the list to clear the whole group; entries before item keep their marks, as do
// those without MI_GROUP.
void MenuMutEx(MenuItem *item) {
    for (; item; item = item->Next)
        if (item->Flags & MI_GROUP) item->Flags &= ~MI_CHECKED;
}
