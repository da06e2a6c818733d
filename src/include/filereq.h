// The file requester: a box with the path, pattern and name rows over a
// scrolling list of a directory's subdirectories and matching files.
#pragma once

struct DirEntry;

// Flag bits of FileReq.
constexpr int FR_NOEXT = 0x01;       // names without their extension
constexpr int FR_DIRMARK = 0x02;     // directories in lower case with DirDescriptor
constexpr int FR_SIZE = 0x04;        // a size column
constexpr int FR_ATTRIB = 0x08;      // an attribute column
constexpr int FR_REDRAW = 0x10;      // frame and rows drawn too; FileReq sets it itself
constexpr int FR_RESTRICTED = 0x20;  // the start directory and those below it, the pattern fixed
constexpr int FR_FILESONLY = 0x40;   // no subdirectories in the list

// Box geometry (1-based screen positions, frame included).
extern int FR_LEFT, FR_TOP, FR_WIDTH, FR_HEIGHT;

// Labels of the three rows, the mark behind directory names and the prompt
// while a directory is made.
extern const char *PathDescriptor, *WildcardDescriptor, *NameDescriptor;
extern const char *DirDescriptor, *MakedirDescriptor;

// Size of the name buffer FileReq fills (a full POSIX name).
constexpr int FR_NAMELEN = 256;

// Lets the user choose or type a file name. Returns 1 with the name in name
// (FR_NAMELEN bytes; the caller joins it to path), or 0 for Escape with name
// empty. path (256 bytes; empty: the current directory) and wc (15 bytes)
// are edited in place and hold the directory and pattern in use at the end.
int FileReq(const char *title, char *path, char *name, char *wc, int flags);
// Draws the box for the state given: the list from first, which is entry
// numfirst, on with entry num highlighted, frame and rows only with
// FR_REDRAW. The result carries nothing.
int DrawFileReq(const char *title, const char *path, const char *name, const char *wc, int flags,
                DirEntry *first, int numde, int num, int numfirst);
// Formats the list row of de (null: blanks) into s as max - 1 characters
// and a terminator; returns the row's width.
int MakeFileReqEntry(DirEntry *de, int flags, char *s, int max);
// c in lower case, the umlauts of code page 437 included.
char lowercase(char c);

// Puts every setting of this module back to its initial value (tests).
void ResetFileReq();
