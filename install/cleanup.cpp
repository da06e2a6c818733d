// Takes back what the installer copied after the user broke off.
#include <string>

#include "console.h"
#include "install.h"
#include "platform.h"
#include "request.h"

namespace {

// Deletes the files the copying created in dir (ending with the separator).
// Files that were there before stay, replaced or not, and so does a
// directory that is not empty afterwards. No shell sees the path.
void DeleteWritten(const std::string &dir) {
    for (const std::string &f : Written)
        if (f.size() > dir.size() && f.compare(0, dir.size(), dir) == 0 &&
            f.find(PATHSEP, dir.size()) == std::string::npos)
            DeleteFile(f.c_str());
}

} // namespace

int CleanUp() {
    if (Request(" Info ", "\n  Ich l\x94sche wieder alles bisher  \n  installierte.  \n\n", " OK | Nein, abbrechen ") != 1)
        return 0;
    Colors(15, 0);
    ConsolePrintf("\n");
    for (int i = NUMDIRS - 1; i >= 0; --i) {
        if (!(Dirs[i].Flags & SD_CREATED)) continue;
        std::string d = Dirs[i].Name;
        if (!d.empty()) d += PATHSEP;
        std::string dir = MainDir + d;
        ConsolePrintf("(del %s*.*)\n", dir.c_str());
        DeleteWritten(dir);
        if (!dir.empty() && dir.back() == PATHSEP) dir.pop_back();
        RemoveDir(dir.c_str());
    }
    // The parents this run made for the base, when they are empty now.
    for (auto d = Made.rbegin(); d != Made.rend(); ++d) RemoveDir(d->c_str());
    return 1;
}
