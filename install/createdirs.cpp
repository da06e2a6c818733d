// Asks for, creates and copies the directories of the distribution.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "console.h"
#include "install.h"
#include "platform.h"
#include "request.h"

namespace {

// Asks whether the user wants the row installed; rows installed without
// asking are always wanted.
bool Wanted(const SubDirs &d) {
    if (d.Flags & SD_ALWAYS) return true;
    char text[256];
    snprintf(text, sizeof text, "\n  Wollen Sie %s \x81" "bertragen?  \n\n", d.Contents);
    return Request(" Frage ", text, " Ja | Nein ") == 1;
}

// Creates (or finds) the row's directory below the base; dir (PATHSIZE
// bytes) gets its path as far as it fits. False when it cannot be had or
// its path does not fit.
bool MakeRowDir(const SubDirs &d, char *dir) {
    strlcopy(dir, MainDir, PATHSIZE);
    bool fits = strlen(MainDir) + strlen(d.Name) + 2 <= PATHSIZE;
    strlappend(dir, d.Name, PATHSIZE);
    if (!fits) DirError = ENAMETOOLONG;
    return fits && DirExists(dir, PATHSIZE);
}

} // namespace

int CreateDirs() {
    Colors(15, 0);
    clrscr();
    ConsolePrintf("create dirs: maindir=%s\n", MainDir);
    for (SubDirs &d : Dirs) {
        if (!Wanted(d)) continue;
        char dir[PATHSIZE];
        if (MakeRowDir(d, dir)) {
            d.Flags |= SD_CREATED;
            bool copied = CopyDir(d.Name);
            if (copied && CopiedAll) d.Flags |= SD_COMPLETE;
            if (!copied && Request(" Abbruch ", "\n  Wollen Sie die Installation fortsetzen?  \n\n",
                                   " Weitermachen | Abbrechen ") != 1)
                return 0;
        } else {
            std::string text = "\n  Ich konnte das Verzeichnis  \n" +
                               PathLine("  ", dir, " nicht erstellen!  ") + "\n" +
                               ReasonLine() + "\n";
            if (Request(" Fehler ", text.c_str(), " Weitermachen | Abbrechen ") != 1) return 0;
        }
    }
    return 1;
}
