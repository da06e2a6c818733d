// Writing and reading the exercise history.
#include "history.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform.h"

namespace {

// Writes all of buf with one call; a short write is taken back so that the
// file never holds part of a record.
bool WriteWhole(int fd, const std::string &buf, off_t size, int &error) {
    ssize_t n = write(fd, buf.data(), buf.size());
    if (n == static_cast<ssize_t>(buf.size())) return true;
    error = n < 0 ? errno : ENOSPC;
    // size is the length before the write, so cutting back to it removes just the partial record.
    if (n > 0 && ftruncate(fd, size) != 0) error = errno;
    return false;
}

} // namespace

bool AppendRecord(const std::string &path, const HistoryRecord &r, int &error) {
    bool created;
    int fd = OpenSharedAppend(path, O_RDWR, created, error);
    if (fd < 0) return false;
    // Where the file system has no locks the single append still keeps
    // lines whole on a local disk; a lock held too long is a failure.
    bool locked = LockShared(fd, LOCK_EX, error);
    struct stat st;
    bool ok = (locked || error != FILE_LOCKED) && fstat(fd, &st) == 0;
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
    // Read piece by piece: a class's history is many times what one
    // learner's records take.
    HistoryReader reader(name, login);
    if (!ReadSharedPieces(path, HISTORY_LIMIT, [&](std::string_view piece) { reader.Feed(piece); }, h.error)) {
        if (h.error == ENOENT) h.error = 0;
        return h;
    }
    h.exists = true;

    HistoryLines lines = reader.Finish();
    h.records = std::move(lines.records);
    h.skipped = lines.skipped;
    return h;
}
