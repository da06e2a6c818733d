// The installer program: source, base, directories, final message.
#include <clocale>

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
    SetDefaultPaths();
    if (!GetFromPath() || !GetMainPath()) return Finish();
    if (!CreateDirs()) {
        CleanUp();
        return Finish();
    }
    Ready();
    textcolor(15);
    textbackground(0);
    clrscr();
    return Finish();
}
