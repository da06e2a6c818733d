#include "safefile.h"

#include <climits>
#include <cstdlib>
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

// Puts an appended file back to its old end; a file the append created
// goes again. A device has nothing to put back.
void Restore(const SafeFile &sf) {
    struct stat st;
    if (stat(sf.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    int r = sf.keep >= 0 ? truncate(sf.path.c_str(), sf.keep) : unlink(sf.path.c_str());
    (void)r;  // nothing more can be done when even that fails
}

} // namespace

bool OpenSafe(SafeFile &sf, const char *name, bool append) {
    sf = {nullptr, Target(name), "", -1};
    struct stat st;
    bool exists = stat(sf.path.c_str(), &st) == 0;
    // A write-protected file stays protected, though its directory would
    // let a new file take its place.
    if (exists && access(sf.path.c_str(), W_OK) != 0) return false;
    if (exists && !S_ISREG(st.st_mode)) {
        sf.fp = fopen(sf.path.c_str(), append ? "ab" : "wb");
        return sf.fp != nullptr;
    }
    if (append) {
        sf.fp = fopen(sf.path.c_str(), "ab");
        if (exists) sf.keep = st.st_size;
        return sf.fp != nullptr;
    }
    std::string temp = sf.path + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return false;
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
    if (!sf.temp.empty()) {
        if (ok) ok = rename(sf.temp.c_str(), sf.path.c_str()) == 0;
        if (!ok) unlink(sf.temp.c_str());
    } else if (!ok) {
        Restore(sf);
    }
    return ok;
}
