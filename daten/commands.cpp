// The command table shared by the main loop's keys and the main menu.
#include "commands.h"

#include "console.h"
#include "settings.h"
#include "velmor20.h"

namespace {

// The two entries with scan code 0 can be reached from the menu alone. Only FILE_LEAVE can end the
// program, and only when LeaveReally gives 1; the other entries return false whatever their call
// did.
const Command Commands[] = {
    {SC_F2, MENU_FILE, FILE_LOAD, true, true, [] { LoadText(); return false; }},
    {SC_F3, MENU_FILE, FILE_SAVE, true, false, [] { SaveText(); return false; }},
    {SC_F4, MENU_FILE, FILE_PRINT, false, false, [] { PrintText(); return false; }},
    {0, MENU_FILE, FILE_DRIVER, true, false, [] { LoadPrinter(); return false; }},
    {SC_F1, MENU_FILE, FILE_HELP, false, false, [] { Help(); return false; }},
    {0, MENU_FILE, FILE_ABOUT, false, false, [] { About(); return false; }},
    {SC_F8, MENU_FILE, FILE_LEAVE, false, false, [] { return LeaveReally() == 1; }},
    {SC_F5, MENU_EDIT, EDIT_TYPING, true, false, [] { StartText(0); return false; }},
    {SC_F6, MENU_EDIT, EDIT_RUNNING, true, false, [] { StartLaufschrift(); return false; }},
};

} // namespace

const Command *KeyCommand(int scan) {
    // The test for a nonzero c.scan keeps a scan of 0 from matching: without it KeyCommand(0)
    // would return the FILE_DRIVER entry, the first one that has no key.
    for (const Command &c : Commands)
        if (c.scan && c.scan == scan) return &c;
    return nullptr;
}

const Command *MenuCommand(int menu, int item) {
    for (const Command &c : Commands)
        if (c.menu == menu && c.item == item) return &c;
    return nullptr;
}

bool Carry(const Command &c, Via via) {
    ShownCursor cursor(c.cursor);
    // The result is held back rather than returned at once, because the redraw has to follow the
    // command while cursor is still in scope.
    bool leave = c.run();
    // A text loaded by its key shows before the cursor goes.
    if (via == Via::Key && c.keyRedraws) Redraw(BOTTOM_MENU);
    return leave;
}
