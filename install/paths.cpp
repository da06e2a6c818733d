// The checks of the source and target paths.
#include <sys/stat.h>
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

// True when the directory dir (ending with the separator) takes new files;
// else errno tells why not. The probe file is created exclusively, so that
// a file of the user's that happens to have its name is neither truncated
// nor deleted.
bool Writable(const std::string &dir) {
    std::string probe = dir + "test.tmp";
    if (FILE *fp = fopen(OsName(probe.c_str()).c_str(), "wx")) {
        fclose(fp);
        DeleteFile(probe.c_str());
        return true;
    }
    return errno == EEXIST && IsDirectory(dir.c_str()) && access(OsName(dir.c_str()).c_str(), W_OK) == 0;
}

// Creates the directory dir and every parent it lacks, noting each one in
// Made; false with errno set when one cannot be made.
bool MakeDirs(const std::string &dir) {
    for (size_t at = dir.find(PATHSEP, 1);; at = dir.find(PATHSEP, at + 1)) {
        std::string part = dir.substr(0, at);
        if (!IsDirectory(part.c_str())) {
            if (MakeDir(part.c_str()) != 0) return false;
            Made.push_back(part);
        }
        if (at == std::string::npos) return true;
    }
}

} // namespace

bool SamePath(const char *a, const char *b) {
    struct stat sa, sb;
    return stat(OsName(a).c_str(), &sa) == 0 && stat(OsName(b).c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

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
    DirError = errno;
    // A directory that is there but takes no files is not created anew.
    if (IsDirectory(path)) {
        if (DirError != EROFS && DirError != ENOSPC && DirError != EDQUOT) DirError = EACCES;
        return 0;
    }

    std::string text = "\n  Ich erstelle Verzeichnis  \n  '" + ShortPath(bare, 71) + "'.  \n\n";
    DirError = 0;
    if (Request(" Info ", text.c_str(), " OK | Nein, abbrechen! ") != 1) return 0;
    if (MakeDirs(bare)) return 1;
    DirError = errno;
    return 0;
}
