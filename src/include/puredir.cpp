#include "puredir.h"

#include <sys/stat.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

DirEntry *FirstDirEntry = nullptr;
ffblk myblock;

namespace {

// True when dir is the root of its file system, which has no parent to
// offer, although the search lists ".." there too.
bool IsRoot(const std::string &dir) {
    struct stat self, parent;
    return stat(OsName((dir + ".").c_str()).c_str(), &self) == 0 &&
           stat(OsName((dir + "..").c_str()).c_str(), &parent) == 0 &&
           self.st_dev == parent.st_dev && self.st_ino == parent.st_ino;
}

} // namespace

DirEntry *GetDir(char *name, const char *wc, int flag) {
    // The pattern is built apart, so name never has to hold more than it does.
    std::string dir = name;
    if (!dir.empty() && dir.back() != PATHSEP) dir += PATHSEP;
    if (findfirst((dir + "*.*").c_str(), &myblock, FA_DIREC) != 0) return nullptr;
    bool root = IsRoot(dir);
    do {
        bool isDir = myblock.ff_attrib & FA_DIREC;
        if (flag && isDir) continue;
        const char *n = myblock.ff_name;
        bool dotdot = strcmp(n, "..") == 0;
        if (n[0] == '.' && !dotdot) continue;
        if (dotdot && root) continue;
        AppendFile(&myblock, wc);
    } while (findnext(&myblock) == 0);
    DirEntry *list = FirstDirEntry;
    FirstDirEntry = nullptr;
    return list;
}

void FreeDir(DirEntry *de) {
    while (de) {
        DirEntry *next = de->Next;
        delete de;
        de = next;
    }
}

void AppendFile(ffblk *blk, const char *wc) {
    bool isDir = blk->ff_attrib & FA_DIREC;
    if (!isDir && !wcnequal(blk->ff_name, sizeof blk->ff_name, wc)) return;
    auto *e = new (std::nothrow) DirEntry;
    if (!e) return;
    e->Next = nullptr;
    e->Attribute = blk->ff_attrib;
    memcpy(e->Name, blk->ff_name, sizeof e->Name);
    e->Time = blk->ff_ftime;
    e->Date = blk->ff_fdate;
    e->Size = blk->ff_fsize;

    DirEntry **at = &FirstDirEntry;
    for (; *at; at = &(*at)->Next) {
        bool otherDir = (*at)->Attribute & FA_DIREC;
        if (isDir == otherDir && strcmp(e->Name, (*at)->Name) < 0) break;
        if (isDir && !otherDir) break;
    }
    e->Next = *at;
    *at = e;
}

namespace {

// The matching behind wcnequal. Each "*" tries every rest of the name, so
// the same pair of name and pattern positions comes up again and again;
// keeping each pair's answer stops long names with many stars from taking
// exponential time.
struct Matcher {
    const char *s, *wc;
    int n;
    size_t patternLen;
    std::vector<signed char> known;  // -1 not yet, else the answer

    Matcher(const char *name, int limit, const char *pattern)
        : s(name), wc(pattern), n(limit), patternLen(strlen(pattern)),
          known((strlen(name) + 1) * (patternLen + 1), -1) {}

    int Known(size_t i, size_t j) {
        signed char &k = known[i * (patternLen + 1) + j];
        if (k < 0) k = static_cast<signed char>(Match(i, j));
        return k;
    }

    // The name from position i against the pattern from position j.
    int Match(size_t i, size_t j) {
        if (!wc[j]) return 1;
        int left = n - static_cast<int>(i);
        while (left > 0 && s[i] && wc[j]) {
            if (wc[j] == '*') {
                ++j;
                for (; left > 0 && s[i]; ++i, --left)
                    if (Known(i, j)) return 1;
                return s[i] == wc[j];
            }
            if (wc[j] != '?' && wc[j] != s[i]) return 0;
            ++i;
            ++j;
            --left;
        }
        return s[i] == wc[j];
    }
};

} // namespace

int wcnequal(const char *s, int n, const char *wc) { return Matcher(s, n, wc).Match(0, 0); }
