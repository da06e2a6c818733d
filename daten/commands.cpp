// The command table shared by the main loop's keys and the main menu, and
// the places of the commands' entries in the menu tree.
#include "commands.h"

#include "cells.h"
#include "config.h"
#include "configmenu.h"
#include "console.h"
#include "courseview.h"
#include "mainmenu.h"
#include "mainscreen.h"
#include "menue.h"
#include "program.h"
#include "progress.h"
#include "progressviews.h"
#include "results.h"
#include "runningtext.h"
#include "settings.h"
#include "texts.h"
#include "typing.h"

namespace {

// Every command of the main screen. The configuration menu's entries take
// over its switch marks first, as the learner may have changed them.
const Command Commands[] = {
    {Cmd::LoadText, 0, SC_F2, true, true, [] { LoadText(); return false; }},
    {Cmd::SaveResult, 0, SC_F3, true, false, [] { SaveText(); return false; }},
    {Cmd::PrintResult, 0, SC_F4, false, false, [] { PrintText(); return false; }},
    {Cmd::LoadDriver, 0, 0, true, false, [] { LoadPrinter(); return false; }},
    {Cmd::Help, 0, SC_F1, false, false, [] { Help(); return false; }},
    {Cmd::About, 0, 0, false, false, [] { About(); return false; }},
    {Cmd::Leave, 0, SC_F8, false, false, [] { return LeaveReally() == 1; }},
    {Cmd::StartTyping, 0, SC_F5, true, false, [] { StartText(0); return false; }},
    {Cmd::StartRunning, 0, SC_F6, true, false, [] { StartLaufschrift(); return false; }},
    {Cmd::History, 0, 0, false, false, [] { ShowVerlauf(); return false; }},
    {Cmd::KeyStats, 0, 0, false, false, [] { ShowTastenstatistik(); return false; }},
    {Cmd::WeakKeys, 0, 0, false, false, [] { MakeWeakKeyExercise(); return false; }},
    {Cmd::Course, 0, 0, false, false, [] { ShowCourse(); return false; }},
    {Cmd::ConfigMarks, 0, 0, false, false, [] { TakeConfigMarks(); return false; }},
    {Cmd::ExerciseDir, 0, 0, false, false, [] { TakeConfigMarks(); ChooseVMTDir(); return false; }},
    {Cmd::PrintDestination, 0, 0, false, false, [] { TakeConfigMarks(); AskPrintDestination(); return false; }},
    {Cmd::LoadConfig, 0, 0, false, false, [] { TakeConfigMarks(); LoadLocalConfig(); return false; }},
    {Cmd::SaveConfigLocal, 0, 0, false, false, [] { TakeConfigMarks(); SaveConfig("velmor.cfg"); return false; }},
    {Cmd::SaveConfigGlobal, 0, 0, false, false,
     [] { TakeConfigMarks(); SaveConfig(GlobalConfigPath().c_str()); return false; }},
    {Cmd::ProgressMenu, 0, SC_F7, false, false, [] { return ProgressMenuKey() != 0; }},
    {Cmd::MenuBar, 0, SC_F10, false, false, [] { return DoAllMenu() != 0; }},
    {Cmd::MenuBar, 13, 0, false, false, [] { return DoAllMenu() != 0; }},
    {Cmd::MenuBar, 27, 0, false, false, [] { return DoAllMenu() != 0; }},
    {Cmd::LineUp, 0, SC_UP, false, false, [] { if (TheText.AktZeile > 0) --TheText.AktZeile; return false; }},
    {Cmd::LineDown, 0, SC_DOWN, false, false, [] { if (TheText.AktZeile < TheText.Zeilen - 1) ++TheText.AktZeile; return false; }},
};

// Where each command's entry is in the menu tree as built (0: nowhere).
// The tree's shape depends on the command line, so it is noted, not fixed.
struct Place {
    // Both count from 1, so a menu of 0 can stand for no entry.
    int menu, item;
};
// Indexed by the value of Cmd and zero at program start, so no command has a place until one is
// noted.
Place Places[static_cast<int>(Cmd::Count)];

Place &PlaceOf(Cmd c) { return Places[static_cast<int>(c)]; }

// Takes the first row with this name; MenuBar has three rows that differ only in their key, so any
// of them serves. KeyHint has a place but no row and gives null.
const Command *CommandOf(Cmd c) {
    for (const Command &k : Commands)
        if (k.cmd == c) return &k;
    return nullptr;
}

} // namespace

const Command *KeyCommand(int key, int scan) {
    // Rows with key 0 and scan 0 are menu entries only; without this test such a call would return
    // the first of them, LoadDriver.
    if (!key && !scan) return nullptr;
    for (const Command &c : Commands)
        if (c.key == key && c.scan == scan) return &c;
    return nullptr;
}

const Command *MenuCommand(int menu, int item) {
    // Starts at 1 to pass over None. Commands without an entry hold {0, 0}, so menu has to be 1 or
    // more for a match to mean anything.
    for (int c = 1; c < static_cast<int>(Cmd::Count); ++c)
        if (Places[c].menu == menu && Places[c].item == item) return CommandOf(static_cast<Cmd>(c));
    return nullptr;
}

bool Carry(const Command &c, Via via) {
    // Lives to the end of the function, so it covers both the run and the redraw below.
    ShownCursor cursor(c.cursor);
    bool leave = c.run();
    // A text loaded by its key shows before the cursor goes.
    if (via == Via::Key && c.keyRedraws) Redraw(BOTTOM_MENU);
    return leave;
}

// The name needs a row in Commands, which None and KeyHint lack. Going by Via::Menu, it leaves out
// the redraw that a key such as F2 brings.
bool RunCommand(Cmd c) { return Carry(*CommandOf(c), Via::Menu); }

void ForgetCommandPlaces() {
    // A rebuilt tree may lack entries the last one had; their old places would otherwise point at
    // whatever stands there now.
    for (Place &p : Places) p = {0, 0};
}

void NoteCommandPlace(Cmd c) {
    int menu = 0, item = 0;
    const Menu *last = HauptMenue;
    // Ends with last on the newest menu and menu as its number: with three menus, the third
    // holding two entries so far, the place noted is {3, 2}. Appending anything else before the
    // call would shift it.
    for (const Menu *m = HauptMenue; m; m = m->Next, ++menu) last = m;
    for (const MenuItem *e = last ? last->FirstItem : nullptr; e; e = e->Next) ++item;
    PlaceOf(c) = {menu, item};
}

bool CommandPlace(Cmd c, int &menu, int &item) {
    // Both are set even when the result is false, then to 0.
    menu = PlaceOf(c).menu;
    item = PlaceOf(c).item;
    return menu > 0;
}

bool CommandActive(Cmd c) {
    int menu, item;
    // The place is tested first, so that MenuFlags is asked only about an entry that was noted.
    return CommandPlace(c, menu, item) && !(MenuFlags(HauptMenue, menu, item, 0) & MI_INACTIVE);
}

void ActivateCommand(Cmd c) {
    int menu, item;
    // A command without an entry in this tree is passed over silently, so callers need not know
    // which menus were built.
    if (CommandPlace(c, menu, item)) MenuClearFlag(HauptMenue, menu, item, 0, MI_INACTIVE);
}
