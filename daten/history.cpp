// Writing and reading the exercise history.
#include "history.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes all of buf with one call; a short write is taken back so that the
// file never holds part of a record.
bool WriteWhole(int fd, const std::string &buf, off_t size, int &error) {
    ssize_t n = write(fd, buf.data(), buf.size());
    if (n == static_cast<ssize_t>(buf.size())) return true;
    error = n < 0 ? errno : ENOSPC;
    if (n > 0 && ftruncate(fd, size) != 0) error = errno;
    return false;
}

} // namespace

bool AppendRecord(const std::string &path, const HistoryRecord &r, int &error) {
    constexpr int mode = O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW;
    int fd = open(path.c_str(), mode | O_CREAT | O_EXCL, 0666);
    bool created = fd >= 0;
    if (!created && errno == EEXIST) fd = open(path.c_str(), mode);
    if (fd < 0) {
        error = errno;
        return false;
    }
    // Where the file system has no locks the single append still keeps
    // lines whole on a local disk.
    bool locked = flock(fd, LOCK_EX) == 0;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) error = EINVAL;
    if (ok) {
        std::string buf;
        char last = '\n';
        if (st.st_size == 0) buf = HistoryHeader(!r.login.empty()) + '\n';
        // A line left unended (a writer that died, an editor) would swallow
        // this record; it is ended first.
        else if (pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') buf.push_back('\n');
        buf += FormatRecord(r) + '\n';
        ok = WriteWhole(fd, buf, st.st_size, error);
    }
    if (!ok && created && fstat(fd, &st) == 0 && st.st_size == 0) unlink(path.c_str());
    if (locked) flock(fd, LOCK_UN);
    if (close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    return ok;
}

History ReadHistory(const std::string &path, std::string_view name, std::string_view login) {
    History h;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return h;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return h;
    }
    h.exists = true;
    std::string data;
    char buf[1 << 16];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) data.append(buf, static_cast<size_t>(n));
    close(fd);

    HistoryLines lines = ParseHistory(data, name, login);
    h.records = std::move(lines.records);
    h.skipped = lines.skipped;
    return h;
}
