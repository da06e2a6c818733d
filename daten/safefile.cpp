#include "safefile.h"

#include <cerrno>
#include <climits>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform.h"

namespace {

// The file a name stands for, as the system names it: a symbolic link is
// replaced at its target, not by a file in the link's place.
std::string Target(const char *name) {
    std::string os = OsName(name);
    struct stat st;
    char real[PATH_MAX];
    if (lstat(os.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && realpath(os.c_str(), real)) return real;
    return os;
}

// The permissions a new file gets from the process's mask.
mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, const char *p, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Locks the file to append to. Another program may have removed or
// replaced it while this one waited: the lock then holds on a file nobody
// reads, so the name is opened and locked again.
bool LockAppend(SafeFile &sf) {
    for (int tries = 0; tries < 100; ++tries) {
        while (flock(sf.fd, LOCK_EX) != 0)
            if (errno != EINTR) return false;
        struct stat held, named;
        if (fstat(sf.fd, &held) == 0 && stat(sf.path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return true;
        close(sf.fd);
        sf.fd = open(sf.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, NewFileMode());
        if (sf.fd < 0) return false;
    }
    return false;
}

// Appends the collected record in one write under the lock. When it does
// not reach the disk whole, exactly its own bytes are taken back, and a
// file that this append created and nobody else filled goes again.
bool Append(SafeFile &sf, bool ok) {
    if (!LockAppend(sf)) return false;
    struct stat st;
    if (fstat(sf.fd, &st) != 0) return false;
    if (ok && WriteAll(sf.fd, sf.buf, sf.size) && fsync(sf.fd) == 0) return true;
    int r = sf.created && st.st_size == 0 ? unlink(sf.path.c_str()) : ftruncate(sf.fd, st.st_size);
    (void)r;  // nothing more can be done when even that fails
    return false;
}

// Rewrites a file in place under its lock: the new content, its length,
// the disk; on failure the old content back.
bool Rewrite(SafeFile &sf, bool ok) {
    while (flock(sf.fd, LOCK_EX) != 0)
        if (errno != EINTR) return false;
    if (ok && lseek(sf.fd, 0, SEEK_SET) == 0 && WriteAll(sf.fd, sf.buf, sf.size) &&
        ftruncate(sf.fd, static_cast<off_t>(sf.size)) == 0 && fsync(sf.fd) == 0)
        return true;
    if (lseek(sf.fd, 0, SEEK_SET) == 0 && WriteAll(sf.fd, sf.old.data(), sf.old.size())) {
        int r = ftruncate(sf.fd, static_cast<off_t>(sf.old.size()));
        (void)r;  // nothing more can be done when even that fails
        fsync(sf.fd);
    }
    return false;
}

// The whole content of a file; false when it cannot be read.
bool ReadAll(const std::string &path, std::string &out) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fd);
    return n == 0;
}

// A save that is still running holds the lock on its temporary file and
// has written to it moments ago.
constexpr time_t STALE_SECONDS = 60;

bool IsTempName(const std::string &name, const std::string &base) {
    if (name.size() != base.size() + 7 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.')
        return false;
    for (size_t i = base.size() + 1; i < name.size(); ++i)
        if (!isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// Removes what a killed save of path left behind: its own regular files
// named path.XXXXXX, unlocked and older than any running save could be.
void RemoveStaleTemps(const std::string &path) {
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
    DIR *d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return;
    while (const dirent *e = readdir(d)) {
        if (!IsTempName(e->d_name, base)) continue;
        std::string temp = dir + e->d_name;
        int fd = open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            time(nullptr) - st.st_mtime > STALE_SECONDS && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlink(temp.c_str());
        close(fd);
    }
    closedir(d);
}

// Collects what is written in memory; false when there is no memory.
bool Collect(SafeFile &sf) {
    if ((sf.fp = open_memstream(&sf.buf, &sf.size))) return true;
    close(sf.fd);
    sf.fd = -1;
    return false;
}

} // namespace

SafeFile::~SafeFile() {
    if (fp) CloseSafe(*this, false);
}

bool OpenSafe(SafeFile &sf, const char *name, bool append, bool inPlace) {
    sf.path = Target(name);
    struct stat st;
    bool exists = stat(sf.path.c_str(), &st) == 0;
    // A write-protected file stays protected, though its directory would
    // let a new file take its place.
    if (exists && access(sf.path.c_str(), W_OK) != 0) return false;
    if (exists && !S_ISREG(st.st_mode)) {
        sf.fp = fopen(sf.path.c_str(), append ? "ab" : "wb");
        return sf.fp != nullptr;
    }
    RemoveStaleTemps(sf.path);
    if (append) {
        sf.fd = open(sf.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, NewFileMode());
        if (sf.fd < 0) return false;
        sf.created = !exists;
        if (Collect(sf)) return true;
        if (sf.created) unlink(sf.path.c_str());
        return false;
    }
    std::string temp = sf.path + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0 && exists && inPlace && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        sf.inPlace = true;
        sf.fd = open(sf.path.c_str(), O_WRONLY | O_CLOEXEC);
        if (sf.fd < 0) return false;
        if (ReadAll(sf.path, sf.old)) return Collect(sf);
        close(sf.fd);
        sf.fd = -1;
        return false;
    }
    if (fd < 0) return false;
    // Held until the rename: a later save sees that this one still runs.
    flock(fd, LOCK_EX);
    if (fchmod(fd, exists ? st.st_mode & 07777 : NewFileMode()) != 0 || !(sf.fp = fdopen(fd, "wb"))) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    sf.temp = temp;
    return true;
}

bool CloseSafe(SafeFile &sf, bool ok) {
    ok = fflush(sf.fp) == 0 && !ferror(sf.fp) && ok;
    if (ok && !sf.temp.empty()) ok = fsync(fileno(sf.fp)) == 0;
    ok = fclose(sf.fp) == 0 && ok;
    sf.fp = nullptr;
    if (sf.fd >= 0) {
        ok = sf.inPlace ? Rewrite(sf, ok) : Append(sf, ok);
        close(sf.fd);
        free(sf.buf);
        sf.fd = -1;
        sf.buf = nullptr;
    } else if (!sf.temp.empty()) {
        if (ok) ok = rename(sf.temp.c_str(), sf.path.c_str()) == 0;
        if (!ok) unlink(sf.temp.c_str());
    }
    return ok;
}
