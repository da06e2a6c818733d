// The trainer's commands: what a function key of the main loop and an
// entry of the main menu both run, from one table.
#pragma once

// One command: its function key (a scan code; 0 for none), its address in
// the main menu (MENU_ and item names; 0 for none), whether the cursor
// shows while it runs, whether its key redraws the screen (BOTTOM_MENU) before
// the cursor goes, and what it does: true when the program is to end.
struct Command {
    int scan;
    int menu, item;
    bool cursor;
    bool keyRedraws;
    bool (*run)();
};

// The command of a function key; null when the key has none.
const Command *KeyCommand(int scan);
// The command of a menu entry; null when the entry has none in the table.
const Command *MenuCommand(int menu, int item);

// How a command was asked for.
enum class Via { Key, Menu };
// Runs c, with the cursor shown when it wants it; true when the program is
// to end.
bool Carry(const Command &c, Via via);
