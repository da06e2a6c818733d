// The main menu: its tree, the monochrome switch and the choice of an
// entry.
#pragma once

#include "commands.h"
#include "menue.h"

// The main menu, the store of the settings (settings.h names them).
extern Menu *HauptMenue;

// One entry of a menu as built: title, flags (MI_ bits), help text (or
// null), and the command it stands for (Cmd::None for none); AddMenuEntry
// appends it to the last menu of HauptMenue and notes the command's place.
struct MenuEntry {
    const char *title;
    int flags;
    const char *help;
    Cmd cmd;
};
void AddMenuEntry(const MenuEntry &e);

// Builds menus 1 to 3 into HauptMenue and sets the menu options and help
// area.
void SetUpMenu();
// Runs the menu bar and carries out the choice; 1 when the program is to
// end.
int DoAllMenu();
// Carries out the entry at (men, it, sub); 1 when the program is to end.
int OnMenu(int men, int it, int sub);

// The menu command "Druckertreiber laden".
int LoadPrinter();
