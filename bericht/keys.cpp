/*
 * Finds the signature keys of the class stores that given paths lie in, and later tells which key
 * belongs to a history file. Both sides use resolved paths, so a store reached through a link is
 * found under the same name.
 */
#include "keys.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Real(const std::string &path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// The parent of the root is the root itself.
std::string Parent(const std::string &path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// The group that owns the keys: the report's own when it runs setgid.
gid_t KeyGroup() {
    if (getegid() != getgid()) return getegid();
    const struct group *gr = getgrnam(TRAINER_GROUP);
    return gr ? gr->gr_gid : getegid();
}

} // namespace

StoreKeys LoadKeys(const std::vector<std::string> &paths) {
    StoreKeys keys;
    for (const std::string &path : paths) {
        std::string dir = Real(path);
        // Tries the path itself and two levels above, enough to get from a file in a login's
        // directory to the store. What cannot be opened as a directory, such as the file, is
        // passed over.
        for (int up = 0; up < 3 && !dir.empty(); ++up, dir = Parent(dir)) {
            if (keys.byStore.count(dir)) break;
            int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0) continue;
            SignatureKey key;
            std::string why;
            bool found = ReadStoreKey(fd, KeyGroup(), key, why);
            close(fd);
            if (found) {
                keys.byStore[dir] = key;
                break;
            }
        }
    }
    return keys;
}

const SignatureKey *KeyOf(const StoreKeys &keys, const std::string &file, std::string &login) {
    // The file must lie at store/login/file: for /k/anna/res.txt the key of /k is sought and login
    // becomes "anna". Without a key login stays unchanged.
    std::string dir = Parent(Real(file));
    auto it = keys.byStore.find(Parent(dir));
    if (it == keys.byStore.end()) return nullptr;
    login = dir.substr(dir.rfind('/') + 1);
    return &it->second;
}

bool IsStore(const std::string &dir) {
    // lstat does not follow a link, so an entry of that name is enough, readable or not.
    struct stat st;
    return lstat((dir + "/" + KEY_FILE_NAME).c_str(), &st) == 0;
}

bool HasKey(const StoreKeys &keys, const std::string &dir) { return keys.byStore.count(Real(dir)) > 0; }
