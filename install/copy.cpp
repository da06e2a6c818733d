// Copies the files of one directory with a progress bar per file.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console.h"
#include "install.h"
#include "platform.h"
#include "puredir.h"

namespace {

// Waits for a key and takes both halves of an extended one, so that no scan
// code is left for the next dialogue; true when it was Escape.
bool TakeKey() {
    int k = getch();
    if (k == 0) {
        getch();
        return false;
    }
    return k == 27;
}

// True when a key is waiting and it is Escape; other keys are dropped.
bool EscapePressed() {
    while (kbhit())
        if (TakeKey()) return true;
    return false;
}

// The number of 1024-byte reads that one progress step stands for, for a
// copy of n reads. One, so that every two reads fill one dot, while the bar
// fits before the last column of the row; more for a large file, whose bar
// would otherwise wrap where the backspaces cannot follow it.
long long ReadsPerStep(long long n) {
    long long room = SCREEN_W - wherex();
    if (room < 1) room = 1;
    return (n + 2 * room - 1) / (2 * room);
}

// The progress mark of step i (from 0): a half block that the next step
// completes to a full one.
void ProgressMark(long long i) {
    if (i % 2 == 0) ConsolePrintf("\xDD\b");
    else ConsolePrintf("\xDB");
    ConsoleFlushOut();
}

// Reports in the log that the target file cannot be opened, and why; the
// directory then is not completely copied.
void CannotOpen(const std::string &to, const std::string &why) {
    ConsolePrintf("Kann Zieldatei %s nicht \x94" "ffnen: %s\n", to.c_str(), why.c_str());
    CopiedAll = false;
}

// Copies one file in 1024-byte reads; false when the copy was broken off:
// by the user with Escape, or by a write that failed (a full disk, a file
// size limit), which would otherwise leave a cut-off program behind a
// report of success. The copy is written beside the target and renamed
// onto it when complete, so that a file of an earlier installation is
// never left half overwritten, and a broken-off copy leaves nothing.
bool CopyFile(const char *p1, const char *p2, const DirEntry &e) {
    ConsolePrintf("%-15s ", ShownName(e.Name).c_str());
    long long per = ReadsPerStep(e.Size / 1024 + 1);
    long long steps = (e.Size / 1024 + per) / per;
    std::string from = std::string(p1) + e.Name;
    std::string to = std::string(p2) + e.Name;
    FILE *in = fopen(OsName(from.c_str()).c_str(), "rb");
    if (!in) {
        ConsolePrintf("Kann Quelldatei %s nicht \x94" "ffnen\n", from.c_str());
        CopiedAll = false;
        return true;
    }
    struct stat target;
    bool existed = stat(OsName(to.c_str()).c_str(), &target) == 0;
    // A file copied onto itself would be emptied.
    if (SamePath(from.c_str(), to.c_str()) || (existed && S_ISDIR(target.st_mode))) {
        CannotOpen(to, existed && S_ISDIR(target.st_mode) ? SystemReason(EISDIR) : "es ist die Quelldatei selbst");
        fclose(in);
        return true;
    }
    std::string beside = OsName((std::string(p2) + "." + e.Name + ".XXXXXX").c_str());
    int fd = mkstemp(beside.data());
    if (fd < 0) {
        CannotOpen(to, SystemReason(errno));
        fclose(in);
        return true;
    }
    TempFile copy(beside);
    FILE *out = fdopen(fd, "wb");
    if (!out) {
        CannotOpen(to, SystemReason(errno));
        close(fd);
        fclose(in);
        return true;
    }
    struct stat st;
    // The owner keeps the right to write, so that a tree copied from a
    // read-only medium can be installed over again.
    if (fstat(fileno(in), &st) == 0) fchmod(fileno(out), (st.st_mode & 0777) | S_IWUSR);
    for (long long i = 0; i < steps / 2; ++i) ConsolePrintf(".");
    for (long long i = 0; i < steps / 2; ++i) ConsolePrintf("\b");
    char buffer[1024];
    size_t got;
    long long reads = 0;
    bool escape = false, written = true;
    int err = 0;
    do {
        if (reads % per == 0) ProgressMark(reads / per);
        ++reads;
        got = fread(buffer, 1, sizeof buffer, in);
        escape = EscapePressed();
        if (!escape && fwrite(buffer, 1, got, out) != got) {
            written = false;
            err = errno;
        }
    } while (!escape && written && got == sizeof buffer);
    fclose(in);
    if (!escape && written && (fflush(out) != 0 || fsync(fileno(out)) != 0)) {
        written = false;
        err = errno;
    }
    if (fclose(out) != 0 && written) {
        written = false;
        err = errno;
    }
    if (!escape && written) {
        if (rename(beside.c_str(), OsName(to.c_str()).c_str()) == 0) {
            copy.Commit();
            if (!existed) Written.push_back(to);
            ConsolePrintf("\n");
            return true;
        }
        written = false;
        err = errno;
    }
    if (!written) ConsolePrintf("\nKann Zieldatei %s nicht schreiben: %s", to.c_str(), SystemReason(err).c_str());
    ConsolePrintf("\nKopiervorgang abgebrochen!\n");
    return false;
}

} // namespace

int CopyDir(const char *path) {
    std::string d = WithSeparator(path);
    ConsolePrintf("\n\nIch kopiere das Verzeichnis %s ...\n\n", d.c_str());
    return CopyDirectory((FromDir + d).c_str(), (MainDir + d).c_str());
}

int CopyDirectory(const char *p1, const char *p2) {
    Colors(15, 0);
    clrscr();
    ConsolePrintf("Ich kopiere Verzeichnis %s nach %s\n\n", p1, p2);
    // GetDir wants room for a search pattern behind the name.
    std::vector<char> dir(strlen(p1) + 5, 0);
    memcpy(dir.data(), p1, strlen(p1));
    // Every file, not only names with a "." as the DOS pattern "*.*" took:
    // programs and scripts here have no extension.
    DirEntry *list = GetDir(dir.data(), "*", FA_ARCH);
    CopiedAll = list != nullptr;
    if (!list) ConsolePrintf("Kann Verzeichnis %s nicht lesen.\n", p1);
    for (DirEntry *e = list; e; e = e->Next) {
        // Only regular files: a pipe or device would block the copy.
        if (!(e->Attribute & FA_ARCH)) continue;
        DirDetails(e);
        if (!CopyFile(p1, p2, *e)) {
            FreeDir(list);
            TakeKey();
            return 0;
        }
    }
    FreeDir(list);
    return 1;
}
