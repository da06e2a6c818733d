// The trainer's group and the programs that run with it.
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "setup.h"

extern char **environ;

namespace {

// Runs a system tool with fixed arguments, no shell; true when it exits 0.
bool Run(const std::vector<const char *> &argv) {
    std::vector<char *> args;
    for (const char *a : argv) args.push_back(const_cast<char *>(a));
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool TrainerGroup(gid_t &gid) {
    const struct group *gr = getgrnam(TRAINER_GROUP);
    if (!gr) {
        if (!Run({"groupadd", "--system", TRAINER_GROUP}) || !(gr = getgrnam(TRAINER_GROUP))) {
            Fault(std::string("Ich kann die Gruppe ") + TRAINER_GROUP + " nicht anlegen (groupadd).");
            return false;
        }
        Mended(std::string("Gruppe ") + TRAINER_GROUP + " angelegt");
    }
    gid = gr->gr_gid;
    return true;
}

bool GiveGroup(const std::string &path, gid_t gid) {
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Fault("Das Programm " + Shown(path) + " fehlt oder ist keine gewöhnliche Datei.");
        if (fd >= 0) close(fd);
        return false;
    }
    // Root owns it and only root may change it: a program that others
    // could write would hand them the group.
    constexpr mode_t wanted = S_ISGID | 0755;
    bool ok = true;
    if (st.st_uid != 0 || st.st_gid != gid || (st.st_mode & 07777) != wanted) {
        ok = fchown(fd, 0, gid) == 0 && fchmod(fd, wanted) == 0;
        if (ok) Mended(Shown(path) + " gehört jetzt root:" + TRAINER_GROUP + ", Modus 2755");
        else Fault("Ich kann " + Shown(path) + " nicht die Gruppe " + TRAINER_GROUP + " geben: " + strerror(errno));
    }
    close(fd);
    return ok;
}

bool JoinGroup(const std::string &user, const std::string &group) {
    if (Run({"usermod", "--append", "--groups", group.c_str(), user.c_str()})) return true;
    Fault("Ich kann das Konto " + Shown(user) + " nicht in die Gruppe " + Shown(group) + " aufnehmen (usermod).");
    return false;
}

std::string InstalledProgram(const char *relative) {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string path(self, static_cast<size_t>(n));
    // This program lies in the prefix's bin.
    for (int up = 0; up < 2; ++up) path = path.substr(0, path.rfind('/'));
    return path + "/" + relative;
}
