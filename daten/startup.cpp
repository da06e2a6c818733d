// Start-up: the steps from the command line to the first pass of the main
// loop, and the orderly end.
#include <cstring>

#include "progress.h"
#include "velmor20.h"

namespace {

// The printer sequences that underline error marks before any driver is
// loaded: entry 14 backspace and underscore, entry 15 nothing.
void SetPrinterSpecials() {
    PrinterChar[14] = {2, new unsigned char[3]{8, '_', 0}};
    PrinterChar[15] = {0, new unsigned char[1]{0}};
}

// The global configuration lives in the exercise directory. A directory it
// names itself stays in effect.
void ReadGlobalConfig() {
    char path[256];
    strlcopy(path, VMTDir, sizeof path);
    strlappend(path, "velmor.cfg", sizeof path);
    ReadConfig(path);
}

} // namespace

int RunVelmor(int argc, char **argv) {
    SetPrinterSpecials();
    int rc = ReadArgs(argc, argv);
    if (rc >= 0) {
        FreePrinter();
        ConsoleEnd();
        return rc;
    }
    SelfTest(argv[0]);
    _setcursortype(0);
    Redraw(0);
    AppendNameMode = GetName();
    _setcursortype(0);
    Redraw(1);
    SetUpMenu();
    DoColorMono();
    if (Flags & FL_CFGMENU) SetUpConfigMenu();
    SetUpProgressMenu();
    ReadGlobalConfig();
    ReadConfig("velmor.cfg");
    _setcursortype(2);
    LoadText();
    _setcursortype(0);
    Redraw(2);
    MainLoop();
    return EndProgram();
}

int EndProgram() {
    KillLines(&AktBew);
    KillLines(&LastBew);
    FreeText();
    FreePrinter();
    textbackground(0);
    clrscr();
    _setcursortype(2);
    ConsoleEnd();
    return 0;
}
