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
    return stat((dir + ".").c_str(), &self) == 0 && stat((dir + "..").c_str(), &parent) == 0 &&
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

// The matcher of wcnequal with the result of each (name position, pattern
// position) remembered: every "*" tries each rest of the name, and without
// the memo a pattern like "*a*a*a*a*b" against a long name takes ages.
struct WildcardMatch {
    const char *s0;
    int n0;
    const char *wc0;
    size_t wclen;
    std::vector<signed char> memo;  // -1 unknown, else the result

    int At(const char *s, const char *wc) {
        size_t k = static_cast<size_t>(s - s0) * (wclen + 1) + static_cast<size_t>(wc - wc0);
        if (k >= memo.size()) memo.resize(k + 1, -1);
        if (memo[k] < 0) memo[k] = static_cast<signed char>(Match(s, wc));
        return memo[k];
    }

    int Match(const char *s, const char *wc) {
        int n = n0 - static_cast<int>(s - s0);
        if (!*wc) return 1;
        while (n > 0 && *s && *wc) {
            if (*wc == '*') {
                ++wc;
                for (; n > 0 && *s; ++s, --n)
                    if (At(s, wc)) return 1;
                return *s == *wc;
            }
            if (*wc != '?' && *wc != *s) return 0;
            ++s;
            ++wc;
            --n;
        }
        return *s == *wc;
    }
};

} // namespace

int wcnequal(const char *s, int n, const char *wc) {
    WildcardMatch m{s, n, wc, strlen(wc), {}};
    return m.Match(s, wc);
}
