// Data protection: one pupil's data copied out, one pupil's or the whole
// class's data deleted. The pupils' directories are theirs: whatever they
// put there (links, FIFOs, directories) is handled by descriptor and
// never followed.
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "accounts.h"
#include "setup.h"
#include "signature.h"

namespace {

std::vector<std::string> Entries(int dirfd) {
    std::vector<std::string> names;
    int fd = dup(dirfd);
    DIR *d = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!d) return names;
    rewinddir(d);
    while (const struct dirent *e = readdir(d))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    closedir(d);
    return names;
}

// Removes name in dirfd, a directory with all it holds; false after a fault.
bool RemoveTree(int dirfd, const std::string &name, const std::string &shown) {
    struct stat st;
    if (fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) {
        int fd = openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            Fault("Ich kann " + shown + " nicht öffnen: " + strerror(errno));
            return false;
        }
        bool ok = true;
        for (const std::string &e : Entries(fd)) ok = RemoveTree(fd, e, shown + "/" + Shown(e)) && ok;
        close(fd);
        if (!ok) return false;
    }
    if (unlinkat(dirfd, name.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) == 0) return true;
    Fault("Ich kann " + shown + " nicht löschen: " + strerror(errno));
    return false;
}

int OpenStore(const Store &s) {
    int fd = open(s.dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) Fault(Shown(s.dir) + " ist kein Klassenspeicher: " + strerror(errno));
    return fd;
}

// Copies the regular file name from one directory to another; other
// kinds of entry are named and passed over.
bool CopyFile(int from, int to, const std::string &name) {
    int in = openat(from, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (in < 0 || fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        Say("übergangen (keine gewöhnliche Datei): " + Shown(name));
        if (in >= 0) close(in);
        return true;
    }
    int out = openat(to, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = out >= 0;
    char buf[1 << 16];
    for (ssize_t n; ok && (n = read(in, buf, sizeof buf)) != 0;)
        ok = n > 0 && write(out, buf, static_cast<size_t>(n)) == n;
    if (out >= 0 && close(out) != 0) ok = false;
    close(in);
    if (ok) Say("kopiert: " + Shown(name));
    else Fault("Ich kann " + Shown(name) + " nicht kopieren: " + strerror(errno));
    return ok;
}

} // namespace

int ExportPupil(Store &s) {
    if (s.args.size() != 2 || !LoginName(s.args[0])) {
        fprintf(stderr, "velmor-klasse: Aufruf: velmor-klasse VERZEICHNIS LEHRERGRUPPE export LOGIN ZIEL\n");
        return 2;
    }
    const std::string &login = s.args[0], &target = s.args[1];
    int store = OpenStore(s);
    int from = store >= 0 ? openat(store, login.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
    if (store >= 0 && from < 0) Fault("Von " + Shown(login) + " gibt es keine Daten in " + Shown(s.dir) + ".");
    // A new directory of root's alone: the export goes to the pupil or
    // their parents by the administrator's hand.
    int to = -1;
    if (from >= 0 && mkdir(target.c_str(), 0700) != 0)
        Fault("Ich kann " + Shown(target) + " nicht neu anlegen: " + strerror(errno));
    else if (from >= 0)
        to = open(target.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (to >= 0)
        for (const std::string &e : Entries(from)) CopyFile(from, to, e);
    for (int fd : {to, from, store})
        if (fd >= 0) close(fd);
    return Faults() ? 1 : 0;
}

int DeletePupil(Store &s) {
    if (s.args.size() != 1 || (s.args[0] != "--alle" && !LoginName(s.args[0]))) {
        fprintf(stderr, "velmor-klasse: Aufruf: velmor-klasse VERZEICHNIS LEHRERGRUPPE loeschen LOGIN|--alle\n");
        return 2;
    }
    int store = OpenStore(s);
    if (store < 0) return 1;
    bool all = s.args[0] == "--alle";
    std::vector<std::string> names = all ? Entries(store) : std::vector<std::string>{s.args[0]};
    int removed = 0;
    for (const std::string &name : names) {
        // The key stays: the store goes on for the next school year. So
        // do the browser's accounts, the teachers' among them; a pupil's
        // account goes with "entfernen".
        if (name == KEY_FILE_NAME || name == ACCOUNTS_FILE_NAME) continue;
        struct stat st;
        if (fstatat(store, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            Fault("Von " + Shown(name) + " gibt es keine Daten in " + Shown(s.dir) + ".");
            continue;
        }
        if (RemoveTree(store, name, Shown(s.dir) + "/" + Shown(name))) {
            Say("gelöscht: " + Shown(name));
            ++removed;
        }
    }
    close(store);
    Say("Daten von " + std::to_string(removed) + (removed == 1 ? " Schüler gelöscht." : " Schülern gelöscht."));
    return Faults() ? 1 : 0;
}
