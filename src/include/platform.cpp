#include "platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <spawn.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "child.h"

extern char **environ;

int SPOOLER_WAIT = 5000;
int LOCK_WAIT = 3000;

namespace {

// A size as a reader's limit names it: whole megabytes or kilobytes.
std::string SizeText(off_t bytes) {
    if (bytes >= (1 << 20)) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes >> 10) + " KB";
}

} // namespace

std::string SystemReason(int err, off_t limit) {
    switch (err) {
    case FILE_LINK: return "dort ist ein symbolischer Verweis";
    case FILE_NOT_REGULAR: return "keine gew\x94hnliche Datei";
    case FILE_MORE_NAMES: return "die Datei hat weitere Namen (harter Verweis)";
    case FILE_LOCKED: return "die Datei ist gerade gesperrt";
    case FILE_TOO_LARGE: return "die Datei ist gr\x94\xE1" "er als " + SizeText(limit);
    case EACCES: case EPERM: return "keine Berechtigung";
    case EROFS: return "der Datentr\x84ger ist schreibgesch\x81tzt";
    // A file-size limit stops a write as a full disk does.
    case ENOSPC: case EDQUOT: case EFBIG: return "der Datentr\x84ger ist voll";
    case ENOTDIR: return "ein Teil des Pfades ist kein Verzeichnis";
    case EISDIR: return "dort ist ein Verzeichnis";
    case EEXIST: return "dort ist schon eine Datei";
    case ENOENT: return "nicht vorhanden";
    case ENAMETOOLONG: return "der Name ist zu lang";
    case ELOOP: return "zu viele symbolische Verweise";
    case EIO: return "Ein-/Ausgabefehler des Datentr\x84gers";
    default: return "Systemfehler " + std::to_string(err);
    }
}

std::string WithSeparator(std::string dir) {
    if (!dir.empty() && dir.back() != PATHSEP) dir += PATHSEP;
    return dir;
}

void NativePath(char *path) {
    for (; *path; ++path)
        if (*path == '\\') *path = PATHSEP;
}

void strlcopy(char *dst, const char *src, size_t size) {
    if (size == 0) return;
    size_t n = strnlen(src, size - 1);
    memcpy(dst, src, n);
    dst[n] = 0;
}

void strlappend(char *dst, const char *src, size_t size) {
    size_t used = strnlen(dst, size);
    if (used < size) strlcopy(dst + used, src, size - used);
}

int dosgetc(FILE *fp) {
    int c;
    do c = getc(fp);
    while (c == '\r');
    if (c == 0x1A) {
        ungetc(c, fp);
        return EOF;
    }
    return c;
}

int dosputc(int c, FILE *fp) {
    if (c == '\n' && putc('\r', fp) == EOF) return EOF;
    return putc(c, fp);
}

int dosputs(const char *s, FILE *fp) {
    size_t n = strlen(s);
    return doswrite(s, n, fp) == n ? 0 : EOF;
}

int dosprintf(FILE *fp, const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list again;
    va_copy(again, ap);
    int n = vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    if (n < 0) {
        va_end(again);
        return n;
    }
    std::string out(static_cast<size_t>(n) + 1, '\0');
    vsnprintf(out.data(), out.size(), fmt, again);
    va_end(again);
    return doswrite(out.data(), static_cast<size_t>(n), fp) == static_cast<size_t>(n) ? n : -1;
}

size_t doswrite(const void *p, size_t n, FILE *fp) {
    const char *s = static_cast<const char *>(p);
    for (size_t i = 0; i < n; ++i)
        if (dosputc(static_cast<unsigned char>(s[i]), fp) == EOF) return i;
    return n;
}

namespace {

// What a running directory search keeps between findfirst and findnext.
struct Search {
    DIR *dir;
    std::string path;  // the directory with a trailing separator, or empty
    std::string mask;
    int attrib;
};

bool MatchesEveryName(const std::string &mask) { return mask == "*.*" || mask == "*"; }

// Date and time of the last change in the packed DOS form (years before
// 1980 are given as 1980-01-01).
void PackTime(time_t t, unsigned short &date, unsigned short &time) {
    struct tm tm;
    localtime_r(&t, &tm);
    if (tm.tm_year < 80) {
        date = (1 << 5) | 1;
        time = 0;
        return;
    }
    int year = tm.tm_year - 80 > 127 ? 127 : tm.tm_year - 80;
    date = static_cast<unsigned short>(year << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
    time = static_cast<unsigned short>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
}

// The entry osname of the open directory dirfd, through a link where the
// link leads somewhere; false when it has gone.
bool LookUp(int dirfd, const char *osname, struct stat &st) {
    return fstatat(dirfd, osname, &st, 0) == 0 || fstatat(dirfd, osname, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

int KindOf(mode_t mode) { return S_ISDIR(mode) ? FA_DIREC : S_ISREG(mode) ? FA_ARCH : 0; }

// True when a name on disk is its own inside form: ASCII without the raw
// mark, as most names are.
bool PlainName(const char *os) {
    for (; *os; ++os)
        if (static_cast<unsigned char>(*os) >= 0x80 || *os == NAME_RAW) return false;
    return true;
}

// Fills blk from the entry when the search's mask and attributes allow it;
// name is the entry's inside form. The entry is looked up by its own name
// in the open directory, which spares building and resolving a whole path
// for each of many thousand entries.
bool TakeEntry(const Search &s, const dirent *e, const char *name, ffblk *blk) {
    bool dots = strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
    int hidden = 0;
    if (name[0] == '.' && !dots) {
        if (!(s.attrib & FA_HIDDEN)) return false;
        hidden = FA_HIDDEN;
    }
    // The entry's type spares the look-up of a directory nobody asked for.
    if (e->d_type == DT_DIR && !(s.attrib & FA_DIREC)) return false;
    if (!MatchesEveryName(s.mask) && fnmatch(s.mask.c_str(), ShownName(name).c_str(), FNM_CASEFOLD) != 0) return false;
    if (!EntryDetails(dirfd(s.dir), e->d_name, blk)) return false;
    if ((blk->ff_attrib & FA_DIREC) && !(s.attrib & FA_DIREC)) return false;
    blk->ff_attrib = static_cast<unsigned char>(blk->ff_attrib | hidden);
    strlcopy(blk->ff_name, name, sizeof blk->ff_name);
    return true;
}

} // namespace

bool EntryName(const char *os, char (&name)[256]) {
    if (PlainName(os)) {
        strlcopy(name, os, sizeof name);
        return true;
    }
    std::string inside = FromOsName(os);
    if (inside.size() >= sizeof name) return false;
    memcpy(name, inside.c_str(), inside.size() + 1);
    return true;
}

int EntryKind(int dirfd, unsigned char type, const char *osname) {
    switch (type) {
    case DT_DIR: return FA_DIREC;
    case DT_REG: return FA_ARCH;
    case DT_LNK: case DT_UNKNOWN: break;
    default: return 0;
    }
    struct stat st;
    return LookUp(dirfd, osname, st) ? KindOf(st.st_mode) : -1;
}

bool EntryDetails(int dirfd, const char *osname, ffblk *blk) {
    struct stat st;
    if (!LookUp(dirfd, osname, st)) return false;
    int attr = KindOf(st.st_mode);
    if (faccessat(dirfd, osname, W_OK, 0) != 0) attr |= FA_RDONLY;
    blk->ff_attrib = static_cast<unsigned char>(attr);
    PackTime(st.st_mtime, blk->ff_fdate, blk->ff_ftime);
    // Directories have no size of their own in a listing, as on DOS.
    blk->ff_fsize = S_ISDIR(st.st_mode) ? 0 : static_cast<long>(st.st_size);
    return true;
}

int findfirst(const char *pattern, ffblk *blk, int attrib) {
    auto *s = new Search{nullptr, "", pattern, attrib};
    if (const char *slash = strrchr(pattern, PATHSEP)) {
        s->path.assign(pattern, slash + 1);
        s->mask = slash + 1;
    }
    s->dir = opendir(s->path.empty() ? "." : OsName(s->path.c_str()).c_str());
    if (!s->dir) {
        delete s;
        blk->ff_dir = nullptr;
        return -1;
    }
    blk->ff_dir = s;
    return findnext(blk);
}

int findnext(ffblk *blk) {
    auto *s = static_cast<Search *>(blk->ff_dir);
    if (!s) return -1;
    char name[sizeof blk->ff_name];
    while (const dirent *e = readdir(s->dir))
        if (EntryName(e->d_name, name) && TakeEntry(*s, e, name, blk)) return 0;
    findclose(blk);
    return -1;
}

void findclose(ffblk *blk) {
    auto *s = static_cast<Search *>(blk->ff_dir);
    if (!s) return;
    closedir(s->dir);
    delete s;
    blk->ff_dir = nullptr;
}

int MakeDir(const char *path) { return mkdir(OsName(path).c_str(), 0777) == 0 ? 0 : -1; }
int RemoveDir(const char *path) { return rmdir(OsName(path).c_str()) == 0 ? 0 : -1; }
int DeleteFile(const char *path) { return unlink(OsName(path).c_str()) == 0 ? 0 : -1; }

TempFile::~TempFile() {
    if (!path_.empty()) unlink(path_.c_str());
}

bool IsDirectory(const char *path) {
    struct stat st;
    return stat(OsName(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FILE *OpenRegularFile(const char *path) {
    int fd = open(OsName(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    FILE *fp = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, "rb") : nullptr;
    if (!fp) close(fd);
    return fp;
}

mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

int OpenShared(const std::string &path, int flags, struct stat &st, int &error, bool devices) {
    int fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        // The name alone tells which refusal it was; the decision was the
        // open's.
        struct stat named;
        if ((error == ELOOP || error == ENXIO || error == EWOULDBLOCK) && lstat(path.c_str(), &named) == 0)
            error = S_ISLNK(named.st_mode) ? FILE_LINK : S_ISREG(named.st_mode) ? error : FILE_NOT_REGULAR;
        return -1;
    }
    bool taken = fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || (devices && S_ISCHR(st.st_mode)));
    if (!taken || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        error = taken ? errno : FILE_NOT_REGULAR;
        close(fd);
        return -1;
    }
    return fd;
}

int OpenSharedAppend(const std::string &path, int access, bool &created, int &error) {
    struct stat st;
    int why = 0;
    int fd = OpenShared(path, access | O_APPEND | O_CREAT | O_EXCL, st, why);
    created = fd >= 0;
    if (!created && why == EEXIST) fd = OpenShared(path, access | O_APPEND, st, why);
    if (fd >= 0 && st.st_nlink > 1) {
        close(fd);
        fd = -1;
        why = FILE_MORE_NAMES;
    }
    if (fd < 0) error = why;
    return fd;
}

bool LockShared(int fd, int op, int &error) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LOCK_WAIT);
    while (flock(fd, op | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error = errno;
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            error = FILE_LOCKED;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool ReadSharedPieces(const std::string &path, off_t limit, const std::function<void(std::string_view)> &take,
                      int &error) {
    struct stat st;
    int fd = OpenShared(path, O_RDONLY, st, error);
    if (fd < 0) return false;
    int why = st.st_size > limit ? FILE_TOO_LARGE : 0;
    // The file may grow while it is read: one byte beyond the limit tells.
    // The buffer is on the stack, so it is kept small.
    char buf[1 << 14];
    for (off_t got = 0; !why;) {
        off_t room = limit + 1 - got;
        ssize_t n = read(fd, buf, room < static_cast<off_t>(sizeof buf) ? static_cast<size_t>(room) : sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = n < 0 ? errno : 0;
            break;
        }
        got += n;
        if (got > limit) why = FILE_TOO_LARGE;
        else take(std::string_view(buf, static_cast<size_t>(n)));
    }
    close(fd);
    if (!why) return true;
    error = why;
    return false;
}

bool ReadShared(const std::string &path, off_t limit, std::string &data, int &error) {
    data.clear();
    if (ReadSharedPieces(path, limit, [&](std::string_view piece) { data.append(piece); }, error)) return true;
    data.clear();
    return false;
}

int CreateTempBeside(const std::string &path, mode_t mode, std::string &temp, int &error) {
    temp = path + ".XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        temp.clear();
        return -1;
    }
    // Held until the rename: a later writer sees that this one still runs.
    flock(fd, LOCK_EX);
    if (fchmod(fd, mode) != 0) {
        error = errno;
        close(fd);
        unlink(temp.c_str());
        temp.clear();
        return -1;
    }
    return fd;
}

bool WriteFull(int fd, const void *p, size_t n) {
    const char *s = static_cast<const char *>(p);
    while (n > 0) {
        ssize_t w = write(fd, s, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            // A write that takes nothing without a reason is a full disk.
            if (w == 0) errno = ENOSPC;
            return false;
        }
        s += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool TrustedDirectory(const std::string &path) {
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat st;
    return stat(dir.c_str(), &st) == 0 && !(st.st_mode & (S_IWGRP | S_IWOTH)) &&
           (st.st_uid == geteuid() || st.st_uid == 0);
}

namespace {

// How ReplaceShared goes about a name.
enum class Way { Refuse, Direct, Rename };

// Looks at what stands under path. A file, a FIFO or a hard link planted
// there is renamed over; a write-protected file stays protected; a
// character device is written directly (direct), so that /dev/null stays a
// device even for root. A link in a directory that only this user and root
// can change is the user's own or the system's (/dev/stdout): followed, to
// the file it names (target) or to the device or pipe. A link elsewhere
// was planted: replaced where it leads to a file or nowhere, else refused.
Way WayToReplace(const std::string &path, std::string &target, int &fd, int &error) {
    struct stat st;
    int why = 0;
    fd = OpenShared(path, O_WRONLY, st, why, true);
    if (fd >= 0 && S_ISCHR(st.st_mode)) return Way::Direct;
    bool opened = fd >= 0;
    if (opened) close(fd);
    if (opened || why == ENOENT || why == FILE_NOT_REGULAR) return Way::Rename;
    struct stat to;
    bool leads = why == FILE_LINK && stat(path.c_str(), &to) == 0;
    char real[PATH_MAX];
    if (why == FILE_LINK && TrustedDirectory(path)) {
        if (!leads) return Way::Rename;
        if (S_ISREG(to.st_mode) && realpath(path.c_str(), real)) {
            target = real;
            return Way::Rename;
        }
        fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) return Way::Direct;
        why = errno;
    } else if (why == FILE_LINK && (!leads || S_ISREG(to.st_mode))) {
        return Way::Rename;
    }
    error = why;
    return Way::Refuse;
}

} // namespace

bool ReplaceSharedPieces(const std::string &path, const std::function<void(const Put &)> &write, int &error) {
    std::string target = path;
    int fd;
    Way way = WayToReplace(path, target, fd, error);
    if (way == Way::Refuse) return false;
    std::string temp;
    if (way == Way::Rename && (fd = CreateTempBeside(target, NewFileMode(), temp, error)) < 0) return false;
    // Small pieces are gathered, so that a page of many rows costs few
    // writes, and large ones go out as they are; after a failed write the
    // rest is passed over.
    constexpr size_t gather = 1 << 16;
    int why = 0;
    std::string buffer;
    auto out = [&](std::string_view piece) {
        if (!why && !WriteFull(fd, piece.data(), piece.size())) why = errno;
    };
    write([&](std::string_view piece) {
        if (buffer.size() + piece.size() > gather) {
            out(buffer);
            buffer.clear();
        }
        if (piece.size() >= gather) out(piece);
        else buffer.append(piece);
    });
    out(buffer);
    if (!why && way == Way::Rename && fsync(fd) != 0) why = errno;
    if (close(fd) != 0 && !why) why = errno;
    if (way == Way::Rename) {
        if (!why && rename(temp.c_str(), target.c_str()) != 0) why = errno;
        if (why) unlink(temp.c_str());
    }
    if (why) error = why;
    return !why;
}

bool ReplaceShared(const std::string &path, const std::string &data, int &error) {
    return ReplaceSharedPieces(path, [&](const Put &put) { put(data); }, error);
}

int WaitChild(pid_t pid) {
    int status;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

namespace {

// Printouts that go to a spooler process: the stream, the process and the
// pipe its messages come back on.
struct Spooled {
    FILE *fp;
    pid_t pid;
    int said;
};
std::vector<Spooled> spooled;

// The environment with messages in the C locale, so that the spooler's
// words can be told apart whatever language the learner reads.
std::vector<char *> SpoolerEnvironment() {
    static char c[] = "LC_ALL=C";
    std::vector<char *> env{c};
    for (char **e = environ; *e; ++e)
        if (strncmp(*e, "LC_ALL=", 7) != 0) env.push_back(*e);
    env.push_back(nullptr);
    return env;
}

FILE *StartSpooler(bool raw) {
    int in[2], said[2];
    if (pipe2(in, O_CLOEXEC) != 0) return nullptr;
    if (pipe2(said, O_CLOEXEC | O_NONBLOCK) != 0) {
        close(in[0]);
        close(in[1]);
        return nullptr;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, said[1], 2);
    ChildAttr a;
    char lp[] = "lp", option[] = "-o", rawJob[] = "raw";
    char *text[] = {lp, nullptr}, *untouched[] = {lp, option, rawJob, nullptr};
    char **argv = raw ? untouched : text;
    std::vector<char *> env = SpoolerEnvironment();
    pid_t pid;
    int err = posix_spawnp(&pid, "lp", &fa, &a.attr, argv, env.data());
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    close(said[1]);
    FILE *fp = err == 0 ? fdopen(in[1], "wb") : nullptr;
    if (!fp) {
        int why = err ? err : errno;
        close(in[1]);
        close(said[0]);
        if (err == 0) WaitChild(pid);
        errno = why;
        return nullptr;
    }
    spooled.push_back({fp, pid, said[0]});
    return fp;
}

// Waits at most ms milliseconds for the child to end; false while it runs.
bool WaitChildFor(pid_t pid, int ms, int &status) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int st;
        pid_t r = waitpid(pid, &st, WNOHANG);
        if (r == pid) {
            status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            return true;
        }
        if (r < 0 && errno != EINTR) {
            status = -1;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Ends a spooler that did not finish in time, asking first and then forcing.
void StopSpooler(pid_t pid) {
    int status;
    kill(pid, SIGTERM);
    if (WaitChildFor(pid, 1000, status)) return;
    kill(pid, SIGKILL);
    WaitChild(pid);
}

// What the spooler wrote to its error output, as far as it is there.
std::string SpoolerSaid(int fd) {
    std::string said;
    char buf[512];
    ssize_t n;
    while (said.size() < 4096 && (n = read(fd, buf, sizeof buf)) > 0) said.append(buf, static_cast<size_t>(n));
    close(fd);
    return said;
}

// The spooler's answer to a printout whose input is closed.
PrintResult SpoolerResult(const Spooled &s, bool written) {
    int status;
    bool ended = WaitChildFor(s.pid, SPOOLER_WAIT, status);
    if (!ended) StopSpooler(s.pid);
    std::string said = SpoolerSaid(s.said);
    if (!ended) return PRINT_NO_ANSWER;
    if (status == 0) return written ? PRINT_HANDED_OVER : PRINT_FAILED;
    // lp's words when neither the user, the system nor the server names a
    // printer that exists.
    for (const char *words : {"no default destination", "does not exist"})
        if (strcasestr(said.c_str(), words)) return PRINT_NO_PRINTER;
    return PRINT_FAILED;
}

} // namespace

bool IsSpooler(const char *name) {
    // Device names know no case on DOS: "lpt1" is the printer too.
    return strcasecmp(name, DEFAULT_PRINTER) == 0;
}

FILE *OpenPrinter(const char *name, bool raw) {
    // A spooler or device that stops reading must show up as a write error
    // when the printout is closed, not end the program.
    signal(SIGPIPE, SIG_IGN);
    if (IsSpooler(name)) return StartSpooler(raw);
    return fopen(OsName(name).c_str(), "wb");
}

PrintResult ClosePrinter(FILE *fp) {
    if (!fp) return PRINT_FAILED;
    bool ok = fflush(fp) == 0 && !ferror(fp);
    ok = fclose(fp) == 0 && ok;
    for (auto it = spooled.begin(); it != spooled.end(); ++it)
        if (it->fp == fp) {
            Spooled s = *it;
            spooled.erase(it);
            return SpoolerResult(s, ok);
        }
    return ok ? PRINT_WRITTEN : PRINT_FAILED;
}
