// Creating and checking a class store: its directory, its ACLs, its key,
// the directories of the logins in it, and the programs' group.
#include <acl/libacl.h>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "accounts.h"
#include "setup.h"
#include "signature.h"

namespace {

// The store: root's and the trainer group's, setgid so that what the
// trainer makes keeps that group, sticky so that no trainer run removes
// or renames another login's directory. Pupils themselves cannot write
// here; only the trainer can, for its own login. Everyone may pass
// through, without listing, to reach their own directory.
constexpr mode_t STORE_MODE = S_ISGID | S_ISVTX | 0771;

// The teachers read the store and, by its default ACL, everything made in
// it; the trainer's group gets nothing in the pupils' directories, so no
// other pupil's trainer reaches them.
// The browser's server writes its account file here and makes its
// pupils' directories; the sticky bit keeps it from everyone else's.
std::string AccessAcl(const Store &s) {
    std::string web = s.web.empty() ? "" : ",u:" + s.web + ":rwx";
    return "u::rwx" + web + ",g::rwx,g:" + s.teachers + ":r-x,m::rwx,o::--x";
}
std::string DefaultAcl(const Store &s) { return "u::rwx,g::---,g:" + s.teachers + ":r-x,m::r-x,o::---"; }

std::string Reason() { return strerror(errno); }

// The parent of the store must be root's alone: whoever may write there
// may put another directory in the store's place.
void CheckRoot(const Store &s) {
    struct stat st;
    if (stat(s.root.c_str(), &st) != 0) {
        if (mkdir(s.root.c_str(), 0755) != 0) {
            Fault("Ich kann " + Shown(s.root) + " nicht anlegen: " + Reason());
            return;
        }
        Mended(Shown(s.root) + " angelegt");
    } else if (!S_ISDIR(st.st_mode) || st.st_uid != 0 || (st.st_mode & (S_IWGRP | S_IWOTH))) {
        Fault(Shown(s.root) + " muss ein Verzeichnis von root sein, in das sonst niemand schreiben darf.");
    }
}

// True when the ACL of the given type on the store is text.
bool HasAcl(int fd, const std::string &path, acl_type_t type, const std::string &text) {
    acl_t want = acl_from_text(text.c_str());
    acl_t have = type == ACL_TYPE_ACCESS ? acl_get_fd(fd) : acl_get_file(path.c_str(), type);
    bool same = want && have && acl_cmp(want, have) == 0;
    if (want) acl_free(want);
    if (have) acl_free(have);
    return same;
}

bool SetAcl(int fd, const std::string &path, acl_type_t type, const std::string &text) {
    acl_t acl = acl_from_text(text.c_str());
    bool ok = acl && (type == ACL_TYPE_ACCESS ? acl_set_fd(fd, acl) : acl_set_file(path.c_str(), type, acl)) == 0;
    if (acl) acl_free(acl);
    return ok;
}

// Opens the store's directory, making it when missing, and gives it its
// owner, mode and ACLs; -1 after a fault.
int OpenStoreDir(const Store &s) {
    if (mkdir(s.dir.c_str(), 0700) == 0) Mended(Shown(s.dir) + " angelegt");
    else if (errno != EEXIST) {
        Fault("Ich kann " + Shown(s.dir) + " nicht anlegen: " + Reason());
        return -1;
    }
    int fd = open(s.dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        Fault(Shown(s.dir) + " ist kein Verzeichnis (oder ein Verweis): " + Reason());
        return -1;
    }
    struct stat st;
    fstat(fd, &st);
    if (st.st_uid != 0 || st.st_gid != s.trainerGid) {
        if (fchown(fd, 0, s.trainerGid) != 0) Fault("chown " + Shown(s.dir) + ": " + Reason());
        else Mended(Shown(s.dir) + " gehört jetzt root:" + TRAINER_GROUP);
    }
    bool aclOk = HasAcl(fd, s.dir, ACL_TYPE_ACCESS, AccessAcl(s)) && HasAcl(fd, s.dir, ACL_TYPE_DEFAULT, DefaultAcl(s));
    fstat(fd, &st);
    if ((st.st_mode & 07777) != STORE_MODE || !aclOk) {
        // The mode first: the access ACL's mask is the mode's group part.
        if (fchmod(fd, STORE_MODE) != 0 || !SetAcl(fd, s.dir, ACL_TYPE_ACCESS, AccessAcl(s)) ||
            !SetAcl(fd, s.dir, ACL_TYPE_DEFAULT, DefaultAcl(s)))
            Fault("Ich kann Modus und ACLs von " + Shown(s.dir) +
                  " nicht setzen (kann das Dateisystem POSIX-ACLs?): " + Reason());
        else
            Mended(Shown(s.dir) + ": Modus 3771, Lesen für die Gruppe " + s.teachers);
    }
    return fd;
}

// Makes the key when there is none, and checks the one there is. A key
// is never replaced: the signatures made with it would no longer verify.
void CheckKey(const Store &s, int dirfd) {
    SignatureKey key;
    std::string why;
    if (ReadStoreKey(dirfd, s.trainerGid, key, why)) {
        int fd = openat(dirfd, KEY_FILE_NAME, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0 && acl_extended_fd(fd) == 1) Fault("Der Schlüssel trägt eine ACL: Andere können ihn lesen.");
        if (fd >= 0) close(fd);
        return;
    }
    struct stat st;
    if (fstatat(dirfd, KEY_FILE_NAME, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        Fault(Shown(s.dir) + "/" + KEY_FILE_NAME + ": " + why +
              " (von Hand prüfen oder löschen; ein neuer Schlüssel macht alte Signaturen ungültig)");
        return;
    }
    MakeKey(key);
    int fd = openat(dirfd, KEY_FILE_NAME, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0400);
    // The store's default ACL would let the teachers read it: the key gets
    // a plain mode instead.
    acl_t plain = acl_from_mode(0440);
    bool ok = fd >= 0 && fchown(fd, 0, s.trainerGid) == 0 && plain && acl_set_fd(fd, plain) == 0 &&
              write(fd, key.bytes, KEY_BYTES) == static_cast<ssize_t>(KEY_BYTES) && fsync(fd) == 0;
    if (plain) acl_free(plain);
    if (fd >= 0 && close(fd) != 0) ok = false;
    if (ok) Mended("Schlüssel angelegt");
    else {
        Fault("Ich kann den Schlüssel nicht anlegen: " + Reason());
        unlinkat(dirfd, KEY_FILE_NAME, 0);
    }
}

// Every entry but the key is a login's directory, owned by that login and
// writable by no one else.
void CheckEntries(const Store &s, int dirfd) {
    int fd = dup(dirfd);
    DIR *d = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!d) return;
    while (const struct dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == ".." || name == KEY_FILE_NAME || name == ACCOUNTS_FILE_NAME) continue;
        struct stat st;
        const struct passwd *pw = getpwnam(name.c_str());
        std::string where = Shown(s.dir) + "/" + Shown(name);
        if (fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) || !LoginName(name))
            Fault(where + " ist kein Verzeichnis eines Schülers");
        // A browser pupil has no account: the server's stands for it.
        else if (pw ? pw->pw_uid != st.st_uid : s.web.empty() || st.st_uid != s.webUid)
            Fault(where + " gehört nicht dem Konto " + Shown(name));
        else if (st.st_mode & (S_IWGRP | S_IWOTH))
            Fault(where + " ist für andere beschreibbar");
    }
    closedir(d);
}

// The account velmor-web runs as: the one named, else the owner of the
// account file already in the store. False after a fault.
bool WebAccount(Store &s, const std::string &named) {
    const struct passwd *pw = nullptr;
    if (named.empty()) {
        struct stat st;
        if (lstat((s.dir + "/" + ACCOUNTS_FILE_NAME).c_str(), &st) != 0 || st.st_uid == 0) return true;
        pw = getpwuid(st.st_uid);
    } else {
        pw = getpwnam(named.c_str());
    }
    // The server must not run as root, so its trainers have no more
    // rights than a pupil's.
    if (!pw || pw->pw_uid == 0) {
        Fault("Das Konto " + Shown(named.empty() ? ACCOUNTS_FILE_NAME : named) +
              " für velmor-web gibt es nicht, oder es ist root.");
        return false;
    }
    s.web = pw->pw_name;
    s.webUid = pw->pw_uid;
    return true;
}

// The server's trainers find the class by the pupils' group, as a
// pupil's own trainer does; the account file is the server's alone.
void CheckWeb(const Store &s, int dirfd) {
    const struct passwd *pw = getpwnam(s.web.c_str());
    const struct group *gr = getgrnam(s.pupils.c_str());
    if (!pw || !gr) return;
    bool member = pw->pw_gid == gr->gr_gid;
    for (char **m = gr->gr_mem; *m && !member; ++m) member = s.web == *m;
    if (!member && JoinGroup(s.web, s.pupils)) Mended(Shown(s.web) + " gehört jetzt zur Gruppe " + Shown(s.pupils));
    std::string where = Shown(s.dir) + "/" + ACCOUNTS_FILE_NAME;
    int fd = openat(dirfd, ACCOUNTS_FILE_NAME, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        Fault(where + " ist keine gewöhnliche Datei");
    else if (st.st_uid != s.webUid || (st.st_mode & 07777) != 0600) {
        // Mode 0600 leaves the default ACL's entries without effect.
        if (fchown(fd, s.webUid, pw->pw_gid) != 0 || fchmod(fd, 0600) != 0) Fault("chown " + where + ": " + Reason());
        else Mended(where + " gehört jetzt " + Shown(s.web) + ", Modus 0600");
    }
    if (fd >= 0) close(fd);
}

// The value of an option given as "--name PATH", or fallback.
std::string Option(const Store &s, const char *name, const std::string &fallback) {
    for (size_t i = 0; i + 1 < s.args.size(); ++i)
        if (s.args[i] == name) return s.args[i + 1];
    return fallback;
}

} // namespace

int SetUpStore(Store &s) {
    for (size_t i = 0; i < s.args.size(); i += 2)
        if ((s.args[i] != "--trainer" && s.args[i] != "--bericht" && s.args[i] != "--web") || i + 1 == s.args.size()) {
            fprintf(stderr, "velmor-klasse: unbekannte Angabe %s\n", Shown(s.args[i]).c_str());
            return 2;
        }
    CheckRoot(s);
    if (!WebAccount(s, Option(s, "--web", ""))) return 1;
    int fd = OpenStoreDir(s);
    if (fd >= 0) {
        CheckKey(s, fd);
        if (!s.web.empty()) CheckWeb(s, fd);
        CheckEntries(s, fd);
        close(fd);
    }
    GiveGroup(Option(s, "--trainer", InstalledProgram("libexec/velmor/velmor")), s.trainerGid);
    GiveGroup(Option(s, "--bericht", InstalledProgram("bin/velmor-bericht")), s.trainerGid);
    if (Faults()) {
        Say("Der Klassenspeicher " + Shown(s.dir) + " ist noch nicht in Ordnung.");
        return 1;
    }
    Say("Der Klassenspeicher " + Shown(s.dir) + " ist in Ordnung. In " VELMOR_SYSTEM_CONFIG " gehören:");
    Say("  klassenverzeichnis " + Shown(s.root));
    Say("  lehrergruppe " + Shown(s.teachers));
    if (!s.web.empty()) Say("  webkonto " + Shown(s.web));
    return 0;
}
