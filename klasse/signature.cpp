// Signing and verifying with libsodium's crypto_auth.
#include "signature.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// libsodium wants its one-time set-up before the first call; it is safe
// to repeat.
void Init() {
    // sodium_init returns 1 when it has already run; only a negative value is a failure.
    if (sodium_init() < 0) abort();
}

} // namespace

// Each copy wipes its own bytes, so passing a key by value leaves none behind in the copy.
SignatureKey::~SignatureKey() { sodium_memzero(bytes, sizeof bytes); }

SignatureKey::SignatureKey(const SignatureKey &other) : loaded(other.loaded) {
    memcpy(bytes, other.bytes, sizeof bytes);
}

SignatureKey &SignatureKey::operator=(const SignatureKey &other) {
    memcpy(bytes, other.bytes, sizeof bytes);
    loaded = other.loaded;
    return *this;
}

// The header sets the length itself to do without sodium.h; this stops the build if the two ever
// differ.
static_assert(KEY_BYTES == crypto_auth_KEYBYTES);

std::string Sign(const SignatureKey &key, std::string_view text) {
    if (!key.loaded) return "";
    Init();
    unsigned char mac[crypto_auth_BYTES];
    crypto_auth(mac, reinterpret_cast<const unsigned char *>(text.data()), text.size(), key.bytes);
    // Two digits for each byte and the closing null: 32 bytes need 65 characters.
    char hex[2 * crypto_auth_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
    return hex;
}

bool Verify(const SignatureKey &key, std::string_view text, std::string_view hex) {
    if (!key.loaded || hex.size() != 2 * crypto_auth_BYTES) return false;
    Init();
    unsigned char mac[crypto_auth_BYTES];
    size_t len = 0;
    // With no characters to ignore and no end pointer, sodium_hex2bin fails on any character that
    // is not a hex digit.
    if (sodium_hex2bin(mac, sizeof mac, hex.data(), hex.size(), nullptr, &len, nullptr) != 0 || len != sizeof mac)
        return false;
    return crypto_auth_verify(mac, reinterpret_cast<const unsigned char *>(text.data()), text.size(), key.bytes) == 0;
}

bool ReadStoreKey(int dirfd, gid_t group, SignatureKey &key, std::string &why) {
    // Cleared first, so that an early return cannot leave an older key marked as usable.
    key.loaded = false;
    // O_NONBLOCK keeps a FIFO of this name from blocking the open; the type is checked below.
    int fd = openat(dirfd, KEY_FILE_NAME, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ENOENT ? "Schlüssel fehlt" : std::string("Schlüssel nicht lesbar: ") + strerror(errno);
        return false;
    }
    struct stat st;
    why.clear();
    // All checks use the open descriptor, so they concern the very file that is read. The first
    // that fails sets why, and an empty why means success: mode 0440 passes, 0444 does not.
    if (fstat(fd, &st) != 0) why = "Schlüssel nicht lesbar";
    else if (!S_ISREG(st.st_mode)) why = "Schlüssel ist keine gewöhnliche Datei";
    else if (st.st_uid != 0 || st.st_gid != group) why = "Schlüssel gehört nicht root und der Gruppe des Programms";
    else if (st.st_mode & (S_IWGRP | S_IROTH | S_IWOTH)) why = "Schlüssel ist für andere lesbar oder beschreibbar";
    else if (st.st_size != static_cast<off_t>(KEY_BYTES)) why = "Schlüssel hat nicht die richtige Länge";
    else if (read(fd, key.bytes, KEY_BYTES) != static_cast<ssize_t>(KEY_BYTES)) why = "Schlüssel nicht lesbar";
    close(fd);
    key.loaded = why.empty();
    // A short read may have left part of a key here.
    if (!key.loaded) sodium_memzero(key.bytes, sizeof key.bytes);
    return key.loaded;
}

void MakeKey(SignatureKey &key) {
    Init();
    // Fills memory only; storing the key is up to the caller.
    randombytes_buf(key.bytes, sizeof key.bytes);
    key.loaded = true;
}

bool DropGroup() {
    gid_t g = getgid();
    // In a setgid program the real group is still the caller's, and all three are set to it.
    if (getegid() != g && setresgid(g, g, g) != 0) return false;
    gid_t r, e, s;
    // Read back because the test above does not look at the saved group, through which the old
    // rights could be regained.
    return getresgid(&r, &e, &s) == 0 && r == g && e == g && s == g;
}
