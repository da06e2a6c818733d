// Framed message boxes with button rows, one-line input, the line editor
// and the file requester.
#pragma once
#include <cstddef>
#include <string>

struct DirEntry;

// Requester colours, read at every draw.
extern int FR_BORDER, FR_BACKGR, FR_FILE, FR_HI_BACK, FR_HI_FILE;

// File requester geometry (1-based screen positions).
extern int FR_LEFT, FR_TOP, FR_WIDTH, FR_HEIGHT;

// File requester labels.
extern const char *PathDescriptor, *WildcardDescriptor, *NameDescriptor;
extern const char *DirDescriptor, *MakedirDescriptor;

int Border(const char *title, int l, int t, int w, int h);
int showstring(int x, int y, int start, const char *s, int len);
int getstring(int x, int y, char *s, int len, int max);
int Request(const char *title, const char *text, const char *keys);
int StringRequest(const char *title, const char *text, char *buf, int max);

// Refuses a path that does not fit the buffer of size bytes meant for it,
// in a requester that names the path's end; true when it was refused. A
// path is never cut to fit: the cut one names another file.
bool RefusePath(const std::string &path, size_t size);

// Restricted mode (flag 0x20) keeps the user to the start directory and
// the directories below it.
int FileReq(const char *title, char *path, char *name, char *wc, int flags);
int DrawFileReq(const char *title, const char *path, const char *name, const char *wc, int flags,
                DirEntry *de, int numde, int num, int numfirst);
int MakeFileReqEntry(DirEntry *de, int flags, char *s, int max);
char lowercase(char c);

// Size of the name buffer FileReq fills (a full POSIX name).
constexpr int FR_NAMELEN = 256;

// Puts every setting of this module back to its initial value (tests).
void ResetRequest();
