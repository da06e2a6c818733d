// Directory listings: subdirectories first, then the files that match a
// wildcard pattern (as the names show), each group in byte order of the
// names.
#pragma once
#include "platform.h"

// The open directory a listing was read from, shared by its entries.
struct DirListing;

// One entry of a listing; a listing belongs to its caller, who frees it
// with FreeDir. GetDir reads only names and kinds: an entry's Time, Date,
// Size and FA_RDONLY bit are there once DirDetails has looked them up, and
// the listing's directory stays open until every entry has or is freed.
struct DirEntry {
    DirEntry *Next;           // null at the end
    unsigned char Attribute;  // FA_ bits
    char Name[256];
    unsigned short Time;      // DOS packed time of the last change
    unsigned short Date;      // DOS packed date of the last change
    long Size;
    DirListing *Pending;      // where the details are still to be looked up; null once they are known
};

// Head of the list while GetDir builds it; null outside GetDir.
extern DirEntry *FirstDirEntry;
// The search record of the listing under construction.
extern ffblk myblock;

// Lists directory name (empty: the current one; with or without a trailing
// separator). Files only when they match wc; subdirectories, ".." among
// them except at the root, unless flag is non-zero; no hidden entries. Null
// when there is nothing to list or the directory cannot be read. name is
// given back as passed. Not re-entrant: the listing is built in the
// variables above.
DirEntry *GetDir(char *name, const char *wc, int flag);
// Frees de and every entry after it; null is allowed.
void FreeDir(DirEntry *de);
// Looks up Time, Date, Size and FA_RDONLY of de (null is allowed) unless
// they are known. An entry that has gone since the listing keeps its kind
// and shows as read-only, of size 0 and without a date.
void DirDetails(DirEntry *de);
// Takes one search result into the list under construction, unordered; a
// file that does not match wc, or an entry without memory, is dropped.
void AppendFile(ffblk *blk, const char *wc);
// Puts a list in listing order and gives its new head; entries of equal
// names keep the order they were taken in.
DirEntry *SortDir(DirEntry *list);

// 1 when the name s matches the pattern wc looking at no more than n
// characters of s; "?" matches one character, "*" a run of at least one.
// Letters match whatever their case, as names had none on DOS.
int wcnequal(const char *s, int n, const char *wc);
