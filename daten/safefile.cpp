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

// The file a configuration file's name stands for, as the system names
// it: a symbolic link (the package links to /etc) is replaced at its
// target, not by a file in the link's place. A link in a directory that
// others can change may have been planted; it is left for the open to
// refuse.
std::string Target(const char *name) {
    std::string os = OsName(name);
    struct stat st;
    char real[PATH_MAX];
    if (lstat(os.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && TrustedDirectory(os) && realpath(os.c_str(), real))
        return real;
    return os;
}

// Remembers why a step failed: the first reason counts.
bool Failed(SafeFile &sf, int error) {
    if (!sf.error) sf.error = error;
    return false;
}

// Locks the file to append to. Another program may have removed or
// replaced it while this one waited: the lock then holds on a file nobody
// reads, so the name is opened and locked again.
bool LockAppend(SafeFile &sf) {
    for (int tries = 0; tries < 100; ++tries) {
        int error = 0;
        if (!LockShared(sf.fd, LOCK_EX, error)) return Failed(sf, error);
        struct stat held, named;
        if (fstat(sf.fd, &held) == 0 && lstat(sf.path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return true;
        close(sf.fd);
        bool created;
        sf.fd = OpenSharedAppend(sf.path, O_WRONLY, created, error);
        if (sf.fd < 0) return Failed(sf, error);
    }
    return Failed(sf, FILE_LOCKED);
}

// Appends the collected record in one write under the lock. When it does
// not reach the disk whole, exactly its own bytes are taken back, and a
// file that this append created and nobody else filled goes again.
bool Append(SafeFile &sf, bool ok) {
    if (!LockAppend(sf)) return false;
    struct stat st;
    if (fstat(sf.fd, &st) != 0) return Failed(sf, errno);
    if (ok && WriteFull(sf.fd, sf.buf, sf.size) && fsync(sf.fd) == 0) return true;
    if (ok) Failed(sf, errno);
    int r = sf.created && st.st_size == 0 ? unlink(sf.path.c_str()) : ftruncate(sf.fd, st.st_size);
    (void)r;  // nothing more can be done when even that fails
    return false;
}

// Rewrites a file in place under its lock: the new content, its length,
// the disk; on failure the old content back.
bool Rewrite(SafeFile &sf, bool ok) {
    int error = 0;
    if (!LockShared(sf.fd, LOCK_EX, error)) return Failed(sf, error);
    if (ok && lseek(sf.fd, 0, SEEK_SET) == 0 && WriteFull(sf.fd, sf.buf, sf.size) &&
        ftruncate(sf.fd, static_cast<off_t>(sf.size)) == 0 && fsync(sf.fd) == 0)
        return true;
    if (ok) Failed(sf, errno);
    if (lseek(sf.fd, 0, SEEK_SET) == 0 && WriteFull(sf.fd, sf.old.data(), sf.old.size())) {
        int r = ftruncate(sf.fd, static_cast<off_t>(sf.old.size()));
        (void)r;  // nothing more can be done when even that fails
        fsync(sf.fd);
    }
    return false;
}

// The whole content of an open file; false when it cannot be read.
bool ReadAll(int fd, std::string &out) {
    char buf[4096];
    ssize_t n;
    for (off_t at = 0; (n = pread(fd, buf, sizeof buf, at)) > 0; at += n) out.append(buf, static_cast<size_t>(n));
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
        struct stat st;
        int error;
        int fd = OpenShared(temp, O_RDONLY, st, error);
        if (fd < 0) continue;
        if (st.st_uid == geteuid() &&
            time(nullptr) - st.st_mtime > STALE_SECONDS && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlink(temp.c_str());
        close(fd);
    }
    closedir(d);
}

// Collects what is written in memory; false when there is no memory.
bool Collect(SafeFile &sf) {
    if ((sf.fp = open_memstream(&sf.buf, &sf.size))) return true;
    Failed(sf, errno);
    close(sf.fd);
    sf.fd = -1;
    return false;
}

// A device the user named takes the writing directly.
bool WriteDevice(SafeFile &sf, int fd, bool append) {
    if ((sf.fp = fdopen(fd, append ? "ab" : "wb"))) return true;
    Failed(sf, errno);
    close(fd);
    return false;
}

// Rewrites the configuration file open as fd in place; it was read whole
// first so that a failure can put it back.
bool OpenInPlace(SafeFile &sf, int fd) {
    sf.inPlace = true;
    sf.fd = fd;
    if (ReadAll(fd, sf.old)) return Collect(sf);
    Failed(sf, errno);
    close(fd);
    sf.fd = -1;
    return false;
}

} // namespace

SafeFile::~SafeFile() {
    if (fp) CloseSafe(*this, false);
}

bool OpenSafe(SafeFile &sf, const char *name, bool append, bool config) {
    sf.error = 0;
    sf.path = config ? Target(name) : OsName(name);
    struct stat st;
    // Opening for writing is the test of write permission: a write-protected
    // file stays protected, though its directory would let a new file take
    // its place.
    int fd = OpenShared(sf.path, (config ? O_RDWR : O_WRONLY) | (append ? O_APPEND : 0), st, sf.error, true);
    if (fd < 0 && sf.error != ENOENT) return false;
    sf.error = 0;
    bool exists = fd >= 0;
    if (exists && S_ISCHR(st.st_mode)) return WriteDevice(sf, fd, append);
    RemoveStaleTemps(sf.path);
    if (append) {
        if (exists) close(fd);
        sf.fd = OpenSharedAppend(sf.path, O_WRONLY, sf.created, sf.error);
        if (sf.fd < 0) return false;
        if (Collect(sf)) return true;
        if (sf.created) unlink(sf.path.c_str());
        return false;
    }
    int tfd = CreateTempBeside(sf.path, exists ? st.st_mode & 07777 : NewFileMode(), sf.temp, sf.error);
    if (tfd < 0 && exists && config && (sf.error == EACCES || sf.error == EROFS || sf.error == EPERM)) {
        sf.error = 0;
        return OpenInPlace(sf, fd);
    }
    if (exists) close(fd);
    if (tfd < 0) return false;
    if ((sf.fp = fdopen(tfd, "wb"))) return true;
    Failed(sf, errno);
    close(tfd);
    unlink(sf.temp.c_str());
    sf.temp.clear();
    return false;
}

bool CloseSafe(SafeFile &sf, bool ok) {
    // A write that failed earlier left no reason behind that can be
    // trusted; the flush's own failure has one.
    if (fflush(sf.fp) != 0) ok = Failed(sf, errno);
    if (ferror(sf.fp)) ok = false;
    if (ok && !sf.temp.empty() && fsync(fileno(sf.fp)) != 0) ok = Failed(sf, errno);
    if (fclose(sf.fp) != 0 && ok) ok = Failed(sf, errno);
    sf.fp = nullptr;
    if (sf.fd >= 0) {
        ok = sf.inPlace ? Rewrite(sf, ok) : Append(sf, ok);
        close(sf.fd);
        free(sf.buf);
        sf.fd = -1;
        sf.buf = nullptr;
    } else if (!sf.temp.empty()) {
        if (ok && rename(sf.temp.c_str(), sf.path.c_str()) != 0) ok = Failed(sf, errno);
        if (!ok) unlink(sf.temp.c_str());
    }
    return ok;
}
