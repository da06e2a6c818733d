// The class store, the identity and the teacher's lock.
#include "klasse.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config.h"
#include "console.h"
#include "cp437.h"
#include "cp437name.h"
#include "platform.h"
#include "request.h"
#include "settings.h"

ClassSetup Klasse;

namespace {

// What the installation's configuration says about the class.
struct ClassKeys {
    std::string storeRoot;
    std::vector<std::string> teacherGroups;
    std::string webAccount;
};

// Only a file that root owns and no one else may change is the
// installation's word; anything else would let a learner lift the lock.
ClassKeys ReadClassKeys() {
    ClassKeys k;
    int fd = open(SystemConfigPath(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return k;
    struct stat st;
    FILE *fp = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == 0 && !(st.st_mode & (S_IWGRP | S_IWOTH)))
        fp = fdopen(fd, "rb");
    if (!fp) {
        close(fd);
        return k;
    }
    char token[256];
    for (int end = 0; end != EOF;) {
        end = readtoken(fp, token, sizeof token);
        std::string key = token;
        if (key != "klassenverzeichnis" && key != "lehrergruppe" && key != "webkonto") continue;
        end = readtoken(fp, token, sizeof token);
        if (!token[0]) continue;
        Klasse.keyLines.push_back(key + " " + token);
        if (key == "klassenverzeichnis") k.storeRoot = token;
        else if (key == "lehrergruppe") k.teacherGroups.emplace_back(token);
        else k.webAccount = token;
    }
    fclose(fp);
    return k;
}

// The login the browser front end hands over: the usual form of a
// login, nothing that could name another directory.
bool ValidLogin(const char *s) {
    size_t n = strlen(s);
    if (n == 0 || n > 32 || !((s[0] >= 'a' && s[0] <= 'z') || s[0] == '_')) return false;
    for (size_t i = 1; i < n; ++i)
        if (!((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= '0' && s[i] <= '9') || strchr("_.-", s[i]))) return false;
    return true;
}

// The full name of the account: the first field of its comment.
std::string FullName(const struct passwd *pw) {
    std::string gecos = pw->pw_gecos ? pw->pw_gecos : "";
    return gecos.substr(0, gecos.find(','));
}

// The groups of the process's user, the primary one first.
std::vector<gid_t> Groups() {
    std::vector<gid_t> groups{getgid()};
    int n = getgroups(0, nullptr);
    std::vector<gid_t> more(n > 0 ? static_cast<size_t>(n) : 0);
    if (n > 0 && getgroups(n, more.data()) == n)
        for (gid_t g : more)
            if (g != groups[0]) groups.push_back(g);
    return groups;
}

bool InGroup(const std::string &name) {
    const struct group *gr = getgrnam(name.c_str());
    if (!gr) return false;
    for (gid_t g : Groups())
        if (g == gr->gr_gid) return true;
    return false;
}

// The problem in code page 437; paths come in the system's encoding.
void Problem(const std::string &text) { Klasse.problem = text; }

std::string Shown(const std::string &path) { return FromOsName(path.c_str()); }

// The class directory below root: the first of the learner's groups that
// has one. -1 when none has.
int OpenClass(int rootfd, std::string &name) {
    for (gid_t g : Groups()) {
        const struct group *gr = getgrgid(g);
        if (!gr || gr->gr_name[0] == '.' || strchr(gr->gr_name, '/')) continue;
        int fd = openat(rootfd, gr->gr_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            name = gr->gr_name;
            return fd;
        }
    }
    return -1;
}

// Opens the learner's directory in the class store at classfd, making it
// at first use; its modes below the store's default ACL let the teachers
// read. False after setting the problem.
bool OpenOwnDirectory(int classfd, const std::string &shown) {
    const char *login = Klasse.login.c_str();
    if (mkdirat(classfd, login, 0750) != 0 && errno != EEXIST) {
        int err = errno;
        Problem("Ich kann das Verzeichnis  \n  " + Shown(shown) + "  \n  nicht anlegen (" + SystemReason(err) + ").");
        return false;
    }
    int fd = openat(classfd, login, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    bool ok = fd >= 0 && fstat(fd, &st) == 0;
    if (!ok) Problem("Das Verzeichnis  \n  " + Shown(shown) + "  \n  ist kein Verzeichnis oder nicht lesbar.");
    else if (st.st_uid != getuid())
        Problem("Das Verzeichnis  \n  " + Shown(shown) + "  \n  geh\x94rt nicht Ihrem Konto.");
    else if (st.st_mode & (S_IWGRP | S_IWOTH))
        Problem("Das Verzeichnis  \n  " + Shown(shown) + "  \n  ist f\x81r andere beschreibbar.");
    if (fd >= 0) close(fd);
    return Klasse.problem.empty();
}

// Finds the learner's class in the store below root, reads its key and
// opens the learner's directory there. A learner of no class keeps the
// ordinary result file.
void OpenStore(const std::string &root) {
    int rootfd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootfd < 0) {
        int err = errno;
        Problem("Das Klassenverzeichnis  \n  " + Shown(root) + "  \n  fehlt (" + SystemReason(err) + ").");
        return;
    }
    std::string cls;
    int classfd = OpenClass(rootfd, cls);
    close(rootfd);
    if (classfd < 0) return;
    std::string dir = root + (root.back() == '/' ? "" : "/") + cls + "/";
    struct stat st;
    std::string why;
    // The store's directory must be root's and the trainer's group's:
    // a directory of any other making would take entries from anyone.
    if (fstat(classfd, &st) != 0 || st.st_uid != 0 || st.st_gid != getegid() || (st.st_mode & S_IWOTH))
        Problem("Das Klassenverzeichnis  \n  " + Shown(dir) + "  \n  ist nicht eingerichtet (velmor-klasse).");
    else if (!ReadStoreKey(classfd, getegid(), Klasse.key, why))
        Problem("Klassenverzeichnis  \n  " + Shown(dir) + ":  \n  " + Utf8ToCp437(why) + ".");
    else if (OpenOwnDirectory(classfd, dir + Klasse.login))
        Klasse.storeDir = dir + Klasse.login + "/";
    // The store's default ACL decides who reads what is made there; a
    // pupil's strict umask must not take the teachers' read away from the
    // modes the trainer asks for.
    if (!Klasse.storeDir.empty()) umask(umask(0) & 027);
    close(classfd);
}

} // namespace

int PrepareClass() {
    ClassKeys keys = ReadClassKeys();
    Klasse.locked = !keys.teacherGroups.empty();
    const struct passwd *pw = getpwuid(getuid());
    const struct passwd *web = keys.webAccount.empty() ? nullptr : getpwnam(keys.webAccount.c_str());
    bool badLogin = false;
    if (web && pw && web->pw_uid == pw->pw_uid) {
        const char *login = getenv("VELMOR_LOGIN");
        const char *name = getenv("VELMOR_NAME");
        badLogin = !login || !ValidLogin(login);
        Klasse.login = badLogin ? "" : login;
        Klasse.fullName = name ? name : "";
        // The front end's switches are the installation's.
        Klasse.teacher = true;
    } else if (pw && pw->pw_name[0] != '.' && !strchr(pw->pw_name, '/')) {
        Klasse.login = pw->pw_name;
        Klasse.fullName = FullName(pw);
    }
    if (!Klasse.teacher) {
        Klasse.teacher = getuid() == 0;
        for (const std::string &g : keys.teacherGroups) Klasse.teacher = Klasse.teacher || InGroup(g);
    }
    if (!keys.storeRoot.empty() && !Klasse.login.empty()) OpenStore(keys.storeRoot);
    // The key is held in memory; a learner may not read it from there. The
    // kernel already keeps a setgid program from being traced or dumped;
    // this keeps it so whatever the system's settings.
    if (Klasse.key.loaded) prctl(PR_SET_DUMPABLE, 0);
    if (!DropGroup()) {
        ConsolePrintf("Ich kann die Rechte der Gruppe nicht abgeben.\n");
        return 10;
    }
    if (badLogin) {
        ConsolePrintf("Ung\x81ltiger Anmeldename in VELMOR_LOGIN.\n");
        return 10;
    }
    return -1;
}

bool StoreOn() { return !Klasse.storeDir.empty(); }

bool SwitchAllowed(const char *word) {
    if (!Klasse.locked || Klasse.teacher || word[0] != '-') return true;
    if (word[1] == 's') {
        // The start script names the installation's exercise directory:
        // root's, and the one whose velmor.cfg is the installation's (a
        // pupil's own directory with a link to that file is not).
        std::string dir = word + 2;
        std::string cfg = dir + (dir.empty() || dir.back() == '/' ? "" : "/") + "velmor.cfg";
        struct stat a, b, d;
        return stat(dir.empty() ? "." : dir.c_str(), &d) == 0 && d.st_uid == 0 && !(d.st_mode & (S_IWGRP | S_IWOTH)) &&
               stat(cfg.c_str(), &a) == 0 && stat(SystemConfigPath(), &b) == 0 && a.st_dev == b.st_dev &&
               a.st_ino == b.st_ino;
    }
    return !strchr("cdfFrt", word[1]);
}

void UseClassStore() {
    if (!StoreOn()) return;
    strlcopy(TheSettings.SaveFile, FromOsName((Klasse.storeDir + "ergebnisse.txt").c_str()).c_str(), sizeof TheSettings.SaveFile);
    TheSettings.Flags |= FL_APPEND;
}

void TellClassProblem() {
    if (Klasse.problem.empty()) return;
    std::string text = "\n  " + Klasse.problem + "  \n  Die Ergebnisse gehen in die gew\x94hnliche Datei.  \n\n";
    Request(" Problem ", text.c_str(), " OK ");
    Klasse.problem.clear();
}

void WriteClassKeys(FILE *fp) {
    for (const std::string &line : Klasse.keyLines) dosprintf(fp, "%s\n", line.c_str());
}

void ResetClass() { Klasse = ClassSetup(); }
