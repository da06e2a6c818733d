// The main loop: one key per pass, each command run to its end.
#include "progress.h"
#include "velmor20.h"

namespace {

// Runs the command of an extended key; true when it asks to leave.
bool ExtendedKey(int scan) {
    switch (scan) {
    case SC_F1: Help(); break;
    case SC_F2:
        _setcursortype(2);
        LoadText();
        Redraw(2);
        _setcursortype(0);
        break;
    case SC_F3:
        _setcursortype(2);
        SaveText();
        _setcursortype(0);
        break;
    case SC_F4: PrintText(); break;
    case SC_F5:
        _setcursortype(2);
        StartText(0);
        _setcursortype(0);
        break;
    case SC_F6:
        _setcursortype(2);
        StartLaufschrift();
        _setcursortype(0);
        break;
    case SC_F7: return ProgressMenuKey() != 0;
    case SC_F8: return LeaveReally() == 1;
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
