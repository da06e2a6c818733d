// The checks of the source and target paths.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "install.h"
#include "platform.h"
#include "request.h"

namespace {

// Appends the separator to a path that does not end with one; false when
// the buffer has no room for it.
bool EndWithSeparator(char *path, int size) {
    size_t l = strlen(path);
    if (l > 0 && path[l - 1] == PATHSEP) return true;
    if (l + 2 > static_cast<size_t>(size)) return false;
    path[l] = PATHSEP;
    path[l + 1] = 0;
    return true;
}

// True when the directory dir (ending with the separator) takes new files.
// The probe file is created exclusively, so that a file of the user's that
// happens to have its name is neither truncated nor deleted.
bool Writable(const std::string &dir) {
    std::string probe = dir + "test.tmp";
    if (FILE *fp = fopen(OsName(probe.c_str()).c_str(), "wx")) {
        fclose(fp);
        DeleteFile(probe.c_str());
        return true;
    }
    return errno == EEXIST && IsDirectory(dir.c_str()) && access(OsName(dir.c_str()).c_str(), W_OK) == 0;
}

} // namespace

int FileExists(char *path, int size, const char *file) {
    if (!EndWithSeparator(path, size)) return 0;
    FILE *fp = fopen(OsName((std::string(path) + file).c_str()).c_str(), "r");
    if (!fp) return 0;
    fclose(fp);
    return 1;
}

int DirExists(char *path, int size) {
    size_t l = strlen(path);
    while (l > 0 && path[l - 1] == PATHSEP) path[--l] = 0;
    std::string bare = path;
    if (!EndWithSeparator(path, size)) return 0;
    if (Writable(bare + PATHSEP)) return 1;

    char text[PATHSIZE + 64];
    snprintf(text, sizeof text, "\n  Ich erstelle Verzeichnis  \n  '%s'.  \n\n", bare.c_str());
    return Request(" Info ", text, " OK | Nein, abbrechen! ") == 1 && MakeDir(bare.c_str()) == 0;
}
