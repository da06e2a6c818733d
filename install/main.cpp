// The installer program: source, base, directories, final message.
#include <clocale>
#include <csignal>

#include "console.h"
#include "install.h"

namespace {

// Ends the program: the screen is handed back, the status is always 0.
int Finish() {
    ConsoleEnd();
    return 0;
}

} // namespace

int main() {
    setlocale(LC_ALL, "");
    // A file-size limit is a failed write like a full disk: the copy is
    // broken off and the clean-up offered.
    signal(SIGXFSZ, SIG_IGN);
    SetDefaultPaths();
    if (!GetFromPath() || !GetMainPath()) return Finish();
    if (!CreateDirs()) {
        CleanUp();
        return Finish();
    }
    Ready();
    Colors(15, 0);
    clrscr();
    return Finish();
}
