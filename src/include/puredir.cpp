#include "puredir.h"

#include "cp437.h"

#include <sys/stat.h>

#include <algorithm>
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
    std::string dir = WithSeparator(name);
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
    DirEntry *list = SortDir(FirstDirEntry);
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
    if (!isDir) {
        // Only a name with raw bytes shows otherwise than it is spelled.
        const char *n = blk->ff_name;
        std::string shown;
        if (strchr(n, NAME_RAW)) n = (shown = ShownName(n)).c_str();
        if (!wcnequal(n, sizeof blk->ff_name, wc)) return;
    }
    auto *e = new (std::nothrow) DirEntry;
    if (!e) return;
    e->Attribute = blk->ff_attrib;
    memcpy(e->Name, blk->ff_name, sizeof e->Name);
    e->Time = blk->ff_ftime;
    e->Date = blk->ff_fdate;
    e->Size = blk->ff_fsize;
    // Taken in at the head, put in order once by SortDir: sorted insertion
    // would make a large directory take quadratic time.
    e->Next = FirstDirEntry;
    FirstDirEntry = e;
}

DirEntry *SortDir(DirEntry *list) {
    std::vector<DirEntry *> all;
    for (; list; list = list->Next) all.push_back(list);
    std::reverse(all.begin(), all.end());
    std::stable_sort(all.begin(), all.end(), [](const DirEntry *a, const DirEntry *b) {
        bool ad = a->Attribute & FA_DIREC, bd = b->Attribute & FA_DIREC;
        return ad != bd ? ad : strcmp(a->Name, b->Name) < 0;
    });
    DirEntry *head = nullptr;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        (*it)->Next = head;
        head = *it;
    }
    return head;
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
    // -1 not yet, else the answer; on the stack for the names and patterns
    // of every day, as a listing matches each of its entries.
    signed char small[1024];
    std::vector<signed char> large;
    signed char *known;

    Matcher(const char *name, int limit, const char *pattern)
        : s(name), wc(pattern), n(limit), patternLen(strlen(pattern)) {
        size_t cells = (strlen(name) + 1) * (patternLen + 1);
        if (cells <= sizeof small) {
            known = small;
        } else {
            large.resize(cells);
            known = large.data();
        }
        memset(known, -1, cells);
    }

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
                return Cp437Lower(s[i]) == Cp437Lower(wc[j]);
            }
            if (wc[j] != '?' && Cp437Lower(wc[j]) != Cp437Lower(s[i])) return 0;
            ++i;
            ++j;
            --left;
        }
        return Cp437Lower(s[i]) == Cp437Lower(wc[j]);
    }
};

} // namespace

int wcnequal(const char *s, int n, const char *wc) { return Matcher(s, n, wc).Match(0, 0); }
