// Directory listings: subdirectories first, then the files that match a
// wildcard pattern (as the names show), each group in byte order of the
// names.
#pragma once
#include "platform.h"

struct DirEntry {
    DirEntry *Next;
    unsigned char Attribute;
    char Name[256];
    unsigned short Time;
    unsigned short Date;
    long Size;
};

// Head of the list while GetDir builds it; null outside GetDir.
extern DirEntry *FirstDirEntry;
// The search record of the listing under construction.
extern ffblk myblock;

// Lists directory name (empty: the current one; with or without a trailing
// separator). Files only when they match wc; subdirectories unless flag is
// non-zero. Null when there is nothing to list. name is given back as passed.
DirEntry *GetDir(char *name, const char *wc, int flag);
void FreeDir(DirEntry *de);
// Takes one search result into the list under construction, unordered.
void AppendFile(ffblk *blk, const char *wc);
// Puts a list in listing order and gives its new head; entries of equal
// names keep the order they were taken in.
DirEntry *SortDir(DirEntry *list);

// 1 when the name s matches the pattern wc looking at no more than n
// characters of s; "?" matches one character, "*" a run of at least one.
// Letters match whatever their case, as names had none on DOS.
int wcnequal(const char *s, int n, const char *wc);
