#include "puredir.h"

#include "cp437.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

DirEntry *FirstDirEntry = nullptr;
ffblk myblock;

struct DirListing {
    DIR *dir;
    long waiting;  // entries whose details are still to be looked up here
};

namespace {

// True when dir is the root of its file system, which has no parent to
// offer, although the search lists ".." there too.
bool IsRoot(const std::string &dir) {
    struct stat self, parent;
    return stat(OsName((dir + ".").c_str()).c_str(), &self) == 0 &&
           stat(OsName((dir + "..").c_str()).c_str(), &parent) == 0 &&
           self.st_dev == parent.st_dev && self.st_ino == parent.st_ino;
}

// An entry no longer waits for its details.
void Settle(DirEntry *e) {
    DirListing *l = e->Pending;
    e->Pending = nullptr;
    if (l && --l->waiting == 0) {
        closedir(l->dir);
        delete l;
    }
}

// True when the file name matches wc as the name shows; only a name with
// raw bytes shows otherwise than it is spelled.
bool FileMatches(const char *name, const char *wc) {
    std::string shown;
    if (strchr(name, NAME_RAW)) name = (shown = ShownName(name)).c_str();
    return wcnequal(name, sizeof myblock.ff_name, wc);
}

// An entry as the sort sees it: the first eight bytes of its name read as
// one number, in the order strcmp gives, settle most comparisons without
// touching the entry; the place it was taken in settles equal names.
struct Keyed {
    uint64_t prefix;
    DirEntry *e;
    uint32_t taken;
    bool dir;
};

bool InListingOrder(const Keyed &a, const Keyed &b) {
    if (a.dir != b.dir) return a.dir;
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (int c = strcmp(a.e->Name, b.e->Name)) return c < 0;
    return a.taken < b.taken;
}

} // namespace

DirEntry *GetDir(char *name, const char *wc, int flag) {
    // The pattern is built apart, so name never has to hold more than it does.
    std::string dir = WithSeparator(name);
    DIR *d = opendir(dir.empty() ? "." : OsName(dir.c_str()).c_str());
    if (!d) return nullptr;
    auto *listing = new DirListing{d, 0};
    bool root = IsRoot(dir);
    // Only names and kinds are read here, each entry looked up by its own
    // name in the open directory and only when its type does not tell:
    // the details wait for DirDetails, as a box shows a few entries of many
    // thousand.
    while (const dirent *e = readdir(d)) {
        char *n = myblock.ff_name;
        if (!EntryName(e->d_name, myblock.ff_name)) continue;
        bool dotdot = strcmp(n, "..") == 0;
        if (n[0] == '.' && (!dotdot || root)) continue;
        // A file is taken only when it matches, and with flag a directory
        // never is: then a name that does not match needs no look-up.
        bool lookUp = e->d_type == DT_LNK || e->d_type == DT_UNKNOWN;
        if (lookUp && flag && !FileMatches(n, wc)) continue;
        int kind = EntryKind(dirfd(d), e->d_type, e->d_name);
        if (kind < 0 || (flag && (kind & FA_DIREC))) continue;
        myblock.ff_attrib = static_cast<unsigned char>(kind);
        myblock.ff_ftime = myblock.ff_fdate = 0;
        myblock.ff_fsize = 0;
        DirEntry *before = FirstDirEntry;
        AppendFile(&myblock, wc);
        if (FirstDirEntry != before) {
            FirstDirEntry->Pending = listing;
            ++listing->waiting;
        }
    }
    if (!listing->waiting) {
        closedir(d);
        delete listing;
    }
    DirEntry *list = SortDir(FirstDirEntry);
    FirstDirEntry = nullptr;
    return list;
}

void FreeDir(DirEntry *de) {
    while (de) {
        DirEntry *next = de->Next;
        Settle(de);
        delete de;
        de = next;
    }
}

void DirDetails(DirEntry *de) {
    if (!de || !de->Pending) return;
    ffblk blk;
    if (EntryDetails(dirfd(de->Pending->dir), OsName(de->Name).c_str(), &blk)) {
        de->Attribute = static_cast<unsigned char>(de->Attribute | (blk.ff_attrib & FA_RDONLY));
        de->Time = blk.ff_ftime;
        de->Date = blk.ff_fdate;
        de->Size = blk.ff_fsize;
    } else {
        de->Attribute |= FA_RDONLY;
    }
    Settle(de);
}

void AppendFile(ffblk *blk, const char *wc) {
    if (!(blk->ff_attrib & FA_DIREC) && !FileMatches(blk->ff_name, wc)) return;
    auto *e = new (std::nothrow) DirEntry;
    if (!e) return;
    e->Attribute = blk->ff_attrib;
    strlcopy(e->Name, blk->ff_name, sizeof e->Name);
    e->Time = blk->ff_ftime;
    e->Date = blk->ff_fdate;
    e->Size = blk->ff_fsize;
    e->Pending = nullptr;
    // Taken in at the head, put in order once by SortDir: sorted insertion
    // would make a large directory take quadratic time.
    e->Next = FirstDirEntry;
    FirstDirEntry = e;
}

DirEntry *SortDir(DirEntry *list) {
    size_t count = 0;
    for (DirEntry *e = list; e; e = e->Next) ++count;
    std::vector<Keyed> all;
    all.reserve(count);
    for (; list; list = list->Next) {
        uint64_t prefix = 0;
        const char *n = list->Name;
        for (int i = 0; i < 8; ++i) {
            prefix <<= 8;
            if (*n) prefix |= static_cast<unsigned char>(*n++);
        }
        all.push_back({prefix, list, 0, (list->Attribute & FA_DIREC) != 0});
    }
    // The list holds the entry taken last at its head.
    for (size_t i = 0; i < all.size(); ++i) all[i].taken = static_cast<uint32_t>(all.size() - i);
    std::sort(all.begin(), all.end(), InListingOrder);
    DirEntry *head = nullptr;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        it->e->Next = head;
        head = it->e;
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
