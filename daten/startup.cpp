// Start-up: the steps from the command line to the first pass of the main
// loop, and the orderly end.
#include <cstring>
#include <string>

#include "config.h"
#include "configmenu.h"
#include "console.h"
#include "cp437.h"
#include "druckert.h"
#include "evaluation.h"
#include "klasse.h"
#include "mainmenu.h"
#include "mainscreen.h"
#include "platform.h"
#include "program.h"
#include "progress.h"
#include "settings.h"
#include "texts.h"
#include "velmor20.h"

namespace {

// The printer sequences that underline error marks before any driver is
// loaded: entry 14 backspace and underscore, entry 15 nothing.
void SetPrinterSpecials() {
    PrinterChar[14] = {2, new unsigned char[3]{8, '_', 0}};
    PrinterChar[15] = {0, new unsigned char[1]{0}};
}

// The text choice at start-up, with the cursor for the file requester.
void ChooseFirstText() {
    ShownCursor cursor;
    LoadText();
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
    Redraw(BOTTOM_NONE);
    TellClassProblem();
    // The account names the learner; the name box may still change how.
    if (StoreOn()) strlcopy(TheSession.UserName, Utf8ToCp437(Klasse.fullName.empty() ? Klasse.login : Klasse.fullName).c_str(), sizeof TheSession.UserName);
    TheSession.AppendNameMode = GetName();
    _setcursortype(0);
    Redraw(BOTTOM_PLAIN);
    SetUpMenu();
    DoColorMono();
    if (TheSettings.Flags & FL_CFGMENU) SetUpConfigMenu();
    SetUpProgressMenu();
    // The global file lives in the exercise directory; a directory it names
    // itself stays in effect.
    std::string global = GlobalConfigPath();
    ReadConfig(global.c_str());
    LimitLocalConfig(global.c_str());
    ReadConfig("velmor.cfg");
    UseClassStore();
    NoteStartConfig();
    ChooseFirstText();
    Redraw(BOTTOM_MENU);
    MainLoop();
    return EndProgram();
}

int EndProgram() {
    KillLines(&TheResults.AktBew);
    KillLines(&TheResults.LastBew);
    FreeText();
    FreePrinter();
    textbackground(0);
    clrscr();
    _setcursortype(2);
    ConsoleEnd();
    return 0;
}
