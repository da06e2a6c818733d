// The main loop: one key per pass, each command run to its end.
#include "commands.h"
#include "console.h"
#include "progress.h"
#include "velmor20.h"

namespace {

// Runs the command of an extended key; true when it asks to leave.
bool ExtendedKey(int scan) {
    if (const Command *c = KeyCommand(scan)) return Carry(*c, Via::Key);
    switch (scan) {
    case SC_F7: return ProgressMenuKey() != 0;
    case SC_F10: return DoAllMenu() != 0;
    case SC_UP:
        if (AktZeile > 0) --AktZeile;
        break;
    case SC_DOWN:
        if (AktZeile < Zeilen - 1) ++AktZeile;
        break;
    default: break;
    }
    return false;
}

} // namespace

void MainLoop() {
    for (;;) {
        bool leave = false;
        int key = getch();
        if (key == 0) {
            leave = ExtendedKey(getch());
            ShowText();
        } else if (key == 13 || key == 27) {
            leave = DoAllMenu() != 0;
        }
        if (leave && (Saved == 1 || SaveBefore() == 1)) return;
    }
}
