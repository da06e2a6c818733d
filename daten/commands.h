// The trainer's commands: every key of the main screen and every entry of
// the main menu that does something, from one table.
#pragma once

// The commands by name. KeyHint names the toggle of " Fortschritt ",
// which runs nothing but whose place the settings need.
enum class Cmd {
    None,
    LoadText, SaveResult, PrintResult, LoadDriver, Help, About, Leave,
    StartTyping, StartRunning,
    History, KeyStats, WeakKeys, KeyHint, Course,
    ConfigMarks, ExerciseDir, PrintDestination, LoadConfig, SaveConfigLocal, SaveConfigGlobal,
    ProgressMenu, MenuBar, LineUp, LineDown,
    Count
};

// One command: its name, its key (a plain key code, or 0 and a scan code
// of an extended key; 0 and 0 for a menu entry only), whether the cursor
// shows while it runs, whether its key redraws the screen (BOTTOM_MENU)
// before the cursor goes, and what it does: true when the program is to
// end.
struct Command {
    Cmd cmd;
    int key, scan;
    bool cursor;
    bool keyRedraws;
    bool (*run)();
};

// The command of a key (key, or 0 and scan for an extended key); null when
// the key has none.
const Command *KeyCommand(int key, int scan);
// The command of the entry at (menu, item) of the main menu; null when the
// entry has none.
const Command *MenuCommand(int menu, int item);

// How a command was asked for.
enum class Via { Key, Menu };
// Runs c, with the cursor shown when it wants it; true when the program is
// to end.
bool Carry(const Command &c, Via via);
// Runs the command named c as its menu entry would; true when the program
// is to end.
bool RunCommand(Cmd c);

// The menu tree records where each command's entry went as it is built:
// Forget before the first menu, Note right after appending the entry.
void ForgetCommandPlaces();
void NoteCommandPlace(Cmd c);
// The place of c's entry (menu and item, from 1); false while it has none.
bool CommandPlace(Cmd c, int &menu, int &item);
// Whether c's entry can be chosen, and making it so.
bool CommandActive(Cmd c);
void ActivateCommand(Cmd c);
