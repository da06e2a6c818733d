// What the programs need of the operating system, in the terms they were
// written against: DOS text streams, directory search with DOS attributes,
// directories, the command interpreter and the printer.
#pragma once
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>

#include "cp437name.h"

// The path separator of every algorithm that looks for or appends one.
constexpr char PATHSEP = '/';

// dir with a separator at its end, unless it is empty (the current
// directory) or has one already.
std::string WithSeparator(std::string dir);
// name in directory dir: the two joined by one separator.
inline std::string JoinPath(const std::string &dir, const std::string &name) { return WithSeparator(dir) + name; }

// Reasons of the platform's own for a file in a shared place, beside the
// errno values; they lie above every errno value.
constexpr int FILE_LINK = 0x10001;         // the name is a symbolic link
constexpr int FILE_NOT_REGULAR = 0x10002;  // a FIFO, device, socket or directory
constexpr int FILE_MORE_NAMES = 0x10003;   // a hard link: the file has other names
constexpr int FILE_LOCKED = 0x10004;       // another program holds its lock
constexpr int FILE_TOO_LARGE = 0x10005;    // larger than the reader takes

// The reason for the failure err (an errno value or one of the above) in
// German words, as a message shows it after "Grund:"; limit is the size a
// reader takes, for FILE_TOO_LARGE.
std::string SystemReason(int err, off_t limit = 0);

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

// The steps of a search, for a listing that reads a directory itself.
// The inside form of the name os of an entry; false when it does not fit
// in name, as it would name another file once cut.
bool EntryName(const char *os, char (&name)[256]);
// FA_DIREC for a directory or a link to one, FA_ARCH for a regular file or
// a link to one, 0 for anything else; -1 when the entry has gone. type is
// the entry's d_type: only a link or an entry of unknown type is looked up
// (by its name on disk, osname, in the open directory dirfd).
int EntryKind(int dirfd, unsigned char type, const char *osname);
// Looks up the entry osname of the open directory dirfd: its kind as
// above with FA_RDONLY when this user may not write it, its date and time
// and its size (0 for a directory) into blk, all but the name; false, blk
// unchanged, when it has gone.
bool EntryDetails(int dirfd, const char *osname, ffblk *blk);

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

// Files in a place that others may write to, such as a class's result
// directory: anyone there may have planted a link, a FIFO, a directory, a
// hard link or a huge file under the name about to be opened, or may hold
// its lock for good. Every check is made on the open descriptor.

// How long a lock held by another program is waited for, in milliseconds.
extern int LOCK_WAIT;

// True when no one but this user and root can change the directory of the
// native path: a link there is the user's own or the system's, not planted.
bool TrustedDirectory(const std::string &path);

// Opens the native path with flags (O_RDONLY, O_WRONLY or O_RDWR, with
// O_APPEND, O_CREAT, O_EXCL as needed; new files get 0666 less the mask)
// without following a symbolic link and without waiting on a FIFO. A
// regular file is taken, a character device too with devices (a name the
// user gave, as the DOS device names were). The descriptor, blocking again,
// with its status in st; or -1 with error set.
int OpenShared(const std::string &path, int flags, struct stat &st, int &error, bool devices = false);
// Opens the native path for appending with access (O_WRONLY or O_RDWR),
// creating it when it is not there (created tells). A file with other
// names is refused: what is appended would reach whoever made them.
int OpenSharedAppend(const std::string &path, int access, bool &created, int &error);
// Takes the flock lock op (LOCK_EX or LOCK_SH) on fd, waiting at most
// LOCK_WAIT for another holder; false with error FILE_LOCKED then, or the
// errno value where the file system refuses locks.
bool LockShared(int fd, int op, int &error);
// Reads the whole regular file at the native path, at most limit bytes: a
// larger one is refused without reading it (FILE_TOO_LARGE).
bool ReadShared(const std::string &path, off_t limit, std::string &data, int &error);
// As ReadShared, but hands the contents to take piece by piece as they are
// read, so that a reader keeps only what it needs of a large file. On
// false take may have had some of the pieces.
bool ReadSharedPieces(const std::string &path, off_t limit, const std::function<void(std::string_view)> &take,
                      int &error);
// Creates a temporary file beside the native path (path.XXXXXX, made new,
// never through a link) with the given mode, locked while it is written;
// its descriptor and name, or -1 with error set and no name.
int CreateTempBeside(const std::string &path, mode_t mode, std::string &temp, int &error);
// Writes all n bytes of p to fd; false with errno set when it fails (a
// write that takes nothing counts as a full disk).
bool WriteFull(int fd, const void *p, size_t n);
// Replaces the native path with data through a temporary file beside it
// and a rename: a file, a hard link, a FIFO or a link to a file planted
// under the name is replaced, never written through. Refused: a directory,
// a write-protected file, a planted link to anything but a file. A
// character device is written (/dev/null), and a link in a directory that
// only this user and root can change is followed (/dev/stdout).
bool ReplaceShared(const std::string &path, const std::string &data, int &error);
// As ReplaceShared, with the contents that write hands to put piece by
// piece, so that a large output is never held whole.
using Put = std::function<void(std::string_view)>;
bool ReplaceSharedPieces(const std::string &path, const std::function<void(const Put &)> &write, int &error);
// The permissions a new file gets from the process's mask.
mode_t NewFileMode();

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
