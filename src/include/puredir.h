// Directory listings: subdirectories first, then the files that match a
// wildcard pattern, each group in byte order of the names.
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
void AppendFile(ffblk *blk, const char *wc);

// 1 when the name s matches the pattern wc looking at no more than n
// characters of s; "?" matches one character, "*" a run of at least one.
int wcnequal(const char *s, int n, const char *wc);
