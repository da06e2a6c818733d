// What the programs need of the operating system, in the terms they were
// written against: DOS text streams, directory search with DOS attributes,
// directories, the command interpreter and the printer.
#pragma once
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

#include "cp437name.h"

// The path separator of every algorithm that looks for or appends one.
constexpr char PATHSEP = '/';

// dir with a separator at its end, unless it is empty (the current
// directory) or has one already.
std::string WithSeparator(std::string dir);
// name in directory dir: the two joined by one separator.
inline std::string JoinPath(const std::string &dir, const std::string &name) { return WithSeparator(dir) + name; }

// The reason for the failure err (an errno value) in German words, as a
// message shows it after "Grund:".
std::string SystemReason(int err);

// Turns every "\" of a path read from a configuration file or the command
// line into the native separator.
void NativePath(char *path);

// Copies src into dst of size bytes; always terminated, cut when too long.
void strlcopy(char *dst, const char *src, size_t size);
// Appends src to the string in dst of size bytes, cut to keep it
// terminated; a dst without a terminator inside size stays as it is.
void strlappend(char *dst, const char *src, size_t size);

// A temporary file, by its native name, that is removed when the object
// ends unless Commit said it has taken its place (been renamed).
class TempFile {
public:
    explicit TempFile(std::string path) : path_(std::move(path)) {}
    ~TempFile();
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;
    void Commit() { path_.clear(); }

private:
    std::string path_;
};

// DOS text streams over byte streams: reading drops every CR and ends at
// Ctrl-Z (which stays unread, so later reads end there too); writing turns
// every LF into CR LF. Files are opened in byte mode with fopen.
// The next byte, or EOF at the end or at Ctrl-Z.
int dosgetc(FILE *fp);
// Writes c; returns it, or EOF when writing failed.
int dosputc(int c, FILE *fp);
// Writes s without a line end; 0, or EOF when writing failed.
int dosputs(const char *s, FILE *fp);
// Formats as fprintf; returns the number of characters formatted (before
// the CRs), or a negative number when formatting or writing failed.
int dosprintf(FILE *fp, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// Writes n bytes of p; returns how many of them went out, n on success.
size_t doswrite(const void *p, size_t n, FILE *fp);

// DOS entry attributes.
constexpr int FA_RDONLY = 0x01;
constexpr int FA_HIDDEN = 0x02;
constexpr int FA_SYSTEM = 0x04;
constexpr int FA_LABEL = 0x08;
constexpr int FA_DIREC = 0x10;
constexpr int FA_ARCH = 0x20;

// One search result. Names hold a full POSIX name.
struct ffblk {
    unsigned char ff_attrib;
    unsigned short ff_ftime;  // DOS packed time of the last change
    unsigned short ff_fdate;  // DOS packed date of the last change
    long ff_fsize;
    char ff_name[256];
    void *ff_dir;             // the open directory while a search runs
};

// Searches the directory of pattern (its last component is the mask, "*.*"
// or "*" matching every name) for entries allowed by attrib: directories
// only with FA_DIREC, hidden entries (names beginning with "." other than
// "." and "..") only with FA_HIDDEN. 0 and the first entry in blk, or -1.
int findfirst(const char *pattern, ffblk *blk, int attrib);
// The next entry, 0, or -1 at the end (the search is closed then).
int findnext(ffblk *blk);
// Ends a search early.
void findclose(ffblk *blk);

// Creates one directory level, removes an empty directory, deletes a file;
// 0 on success, -1 on failure.
int MakeDir(const char *path);
int RemoveDir(const char *path);
int DeleteFile(const char *path);

// True when path names a directory.
bool IsDirectory(const char *path);

// Opens a regular file for reading in byte mode; null for anything else. A
// directory would open and read as empty, a pipe or a device could block or
// never end.
FILE *OpenRegularFile(const char *path);

// The default printer name; printouts to it go to the print spooler.
constexpr const char *DEFAULT_PRINTER = "LPT1";
// How long the spooler may take over a printout once it has all of it, in
// milliseconds; then it is stopped, so that the program never hangs on it.
extern int SPOOLER_WAIT;

// What became of a printout.
enum PrintResult {
    PRINT_WRITTEN,      // the file or device took all of it
    PRINT_HANDED_OVER,  // the spooler accepted the job
    PRINT_FAILED,       // writing failed or the spooler refused the job
    PRINT_NO_PRINTER,   // the spooler knows no printer to send it to
    PRINT_NO_ANSWER,    // the spooler did not finish in time
};

// True for the printer name that means the spooler.
bool IsSpooler(const char *name);
// Opens the printer or file name for a printout, replacing a file of that
// name. The default printer starts the spooler "lp" (no shell) with the
// printout on its standard input; null when that is not possible, errno
// ENOENT for the spooler meaning that there is no "lp" to start. A raw
// printout, in a printer's own code, passes the spooler's filters
// untouched (lp -o raw); any other is text that the spooler sets for its
// printer.
FILE *OpenPrinter(const char *name, bool raw = false);
// Closes a printout and says what became of it.
PrintResult ClosePrinter(FILE *fp);
