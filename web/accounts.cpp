/*
 * Keeps the web accounts in a tab-separated text file and serves the administrator's commands on
 * it. Changes run through Modify, which takes a lock on the directory, loads all accounts, applies
 * one change and has Save replace the file as a whole. Readers take no lock: because the file is
 * exchanged by a rename, Load finds either the old or the new state. Passwords are hashed before
 * the lock is taken, and error messages travel back through a string that the caller passes in.
 */
#include "accounts.h"

#include <fcntl.h>
#include <pwd.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

namespace {

// Load skips lines that begin with a hash sign, so this line is no account. Save writes it anew
// each time; other comments in the file are lost then.
const char *const Header = "# velmor-web: Rolle, Login, Passwort-Hash (argon2id), Name\n";
// Far more than a school has accounts; anything larger is not ours.
const off_t MaxStoreSize = 4 << 20;
// Applies to setting and checking alike, so an account cannot get a password that Matches would
// refuse for its length.
const size_t MaxPassword = 1024;
// Counted in bytes: an umlaut in UTF-8 takes two.
const size_t MaxName = 80;

// The result is false without exception, so callers can return it directly or put it behind an ||
// as the failing branch.
bool Fail(std::string &error, std::string text) {
    error = std::move(text);
    return false;
}

// Tabs and line ends separate fields and accounts in the store; a name with one of them would make
// its line unreadable for Load.
bool ValidName(const std::string &name) {
    if (name.size() > MaxName) return false;
    // The bytes are taken as unsigned because UTF-8 bytes above 0x7f could otherwise be negative
    // and count as control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

std::optional<Role> RoleOf(std::string_view word) {
    if (word == "schueler") return Role::Pupil;
    if (word == "lehrer") return Role::Teacher;
    return std::nullopt;
}

// Keeps empty fields: a line that ends in a tab has an empty last field, which is how an account
// without a name still comes to four.
std::vector<std::string> Fields(const std::string &line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

// The result carries the salt and the cost settings in its text, so Matches needs nothing else.
// The salt is random: the same password gives a different string each time.
bool Hash(const std::string &password, std::string &hash, std::string &error) {
    if (password.empty()) return Fail(error, "Das Passwort ist leer.");
    if (password.size() > MaxPassword) return Fail(error, "Das Passwort ist zu lang.");
    char out[crypto_pwhash_STRBYTES];
    // sodium_init may be called repeatedly and returns 1 when the library is ready already; only a
    // negative value is a failure.
    if (sodium_init() < 0 ||
        crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return Fail(error, "Für das Passwort fehlt der Speicher.");
    hash = out;
    return true;
}

bool Matches(const std::string &hash, const std::string &password) {
    return password.size() <= MaxPassword &&
           crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

// A hash to check unknown logins against, made once per process.
const std::string &DecoyHash() {
    // A static local is initialised once even when several threads arrive together.
    static const std::string hash = [] {
        unsigned char secret[16];
        randombytes_buf(secret, sizeof secret);
        std::string h, error;
        // The length is given because the random bytes may contain a zero.
        Hash(std::string(reinterpret_cast<char *>(secret), sizeof secret), h, error);
        return h;
    }();
    return hash;
}

// The lock on the class directory that orders writers of the store; the
// server and an administrator's command may change it at the same time.
class DirLock {
public:
    // The lock is on the directory, not on the store: Save replaces the store's file, and a lock
    // on the old file would not stop a writer that opens the new one.
    explicit DirLock(const std::string &dir) : fd_(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        // Waits for about five seconds at most, 100 tries 50 ms apart. If the directory did not
        // open, the loop is skipped and the lock counts as not taken.
        for (int i = 0; fd_ >= 0 && i < 100; ++i) {
            if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                locked_ = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    // Closing the descriptor also releases the lock.
    ~DirLock() {
        if (fd_ >= 0) close(fd_);
    }
    DirLock(const DirLock &) = delete;
    DirLock &operator=(const DirLock &) = delete;
    // The constructor reports no failure itself, so this must be asked before relying on the lock.
    bool Locked() const { return locked_; }

private:
    int fd_;
    bool locked_ = false;
};

} // namespace

bool ValidLogin(std::string_view login) {
    if (login.empty() || login.size() > 32) return false;
    // Compares ranges directly instead of using islower, whose answer depends on the locale.
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // As a dot cannot come first, no login equals the store's file name.
    if (!lower(login[0]) && login[0] != '_') return false;
    for (char c : login.substr(1))
        if (!lower(c) && !digit(c) && c != '_' && c != '.' && c != '-') return false;
    return true;
}

const char *RoleWord(Role role) { return role == Role::Teacher ? "lehrer" : "schueler"; }

AccountStore::AccountStore(std::string dir) : dir_(std::move(dir)) {}

std::string AccountStore::Path() const { return dir_ + "/" + ACCOUNTS_FILE_NAME; }

// Use the accounts only when the result is true: after a bad line the list still holds those read
// before it.
bool AccountStore::Load(std::vector<Account> &accounts, std::string &error) const {
    accounts.clear();
    // O_NOFOLLOW refuses a symbolic link in place of the store, and O_NONBLOCK keeps the open from
    // waiting when it is a fifo without a writer.
    int fd = open(Path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || Fail(error, Path() + " ist nicht lesbar.");
    struct stat st;
    std::string data;
    // Asks the open descriptor, not the path, so the file checked is the file read. The size is
    // checked before memory is reserved for it.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MaxStoreSize;
    if (ok) {
        data.resize(static_cast<size_t>(st.st_size));
        ok = read(fd, data.data(), data.size()) == st.st_size;
    }
    close(fd);
    if (!ok) return Fail(error, Path() + " ist keine lesbare Kontenliste.");
    size_t start = 0;
    // Counts skipped lines too, so the number in the message is the one an editor shows.
    for (int number = 1; start < data.size(); ++number) {
        size_t end = data.find('\n', start);
        // The last line may lack its line end; start then goes past the end of the data and the
        // loop stops.
        if (end == std::string::npos) end = data.size();
        std::string line = data.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = Fields(line);
        std::optional<Role> role = f.size() == 4 ? RoleOf(f[0]) : std::nullopt;
        // The role is empty unless there are exactly four fields, so this test must come first to
        // protect the accesses to f.
        if (!role || !ValidLogin(f[1]) || f[2].empty() || !ValidName(f[3]))
            return Fail(error, Path() + ", Zeile " + std::to_string(number) + ": kein Konto.");
        accounts.push_back({*role, f[1], f[2], f[3]});
    }
    return true;
}

bool AccountStore::Save(const std::vector<Account> &accounts, std::string &error) const {
    std::string data = Header;
    for (const Account &a : accounts)
        data += std::string(RoleWord(a.role)) + "\t" + a.login + "\t" + a.hash + "\t" + a.name + "\n";
    // The new file keeps the owner of the old one, or takes the class
    // directory's: the server's account must read what root writes.
    struct stat owner;
    if (stat(Path().c_str(), &owner) != 0 && stat(dir_.c_str(), &owner) != 0)
        return Fail(error, dir_ + " ist nicht erreichbar.");
    std::string temp = dir_ + "/" + ACCOUNTS_FILE_NAME + ".XXXXXX";
    // mkostemp writes the chosen name into temp. The file is in the same directory as the store
    // because rename cannot cross file systems.
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Fail(error, "In " + dir_ + " kann ich nicht schreiben.");
    // Only root may give a file away, so the owner is set just for root. The fsync comes before
    // the rename, so that the store's name does not come to stand for data that never reached the
    // disk.
    bool ok = fchmod(fd, 0600) == 0 && (geteuid() != 0 || fchown(fd, owner.st_uid, owner.st_gid) == 0) &&
              write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size()) && fsync(fd) == 0;
    // close stands first so that it runs even after an earlier failure.
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.c_str(), Path().c_str()) == 0) return true;
    unlink(temp.c_str());
    return Fail(error, Path() + " kann ich nicht schreiben.");
}

// The change gets the loaded list and returns false, with error set, to leave the file as it is.
// The lock lasts until Save has returned, so no other writer that takes it can slip in between
// reading and writing.
template <class Change> bool AccountStore::Modify(Change change, std::string &error) {
    DirLock lock(dir_);
    if (!lock.Locked()) return Fail(error, dir_ + " ist gerade gesperrt.");
    std::vector<Account> accounts;
    return Load(accounts, error) && change(accounts) && Save(accounts, error);
}

bool AccountStore::Set(Role role, const std::string &login, const std::string &password, const std::string &name,
                       std::string &error) {
    if (!ValidLogin(login)) return Fail(error, "Ungültiger Login: " + login);
    if (!ValidName(name)) return Fail(error, "Der Name enthält Steuerzeichen oder ist zu lang.");
    std::string hash;
    // Hashing is slow on purpose, so it is done before Modify takes the lock.
    if (!Hash(password, hash, error)) return false;
    return Modify(
        [&](std::vector<Account> &accounts) {
            for (Account &a : accounts)
                if (a.login == login) {
                    // The new value is complete before it is assigned, so a.name still gives the
                    // old name here. The role is replaced as well: setting a pupil's login as a
                    // teacher turns that account into a teacher's.
                    a = {role, login, hash, name.empty() ? a.name : name};
                    return true;
                }
            accounts.push_back({role, login, hash, name});
            return true;
        },
        error);
}

bool AccountStore::Reset(Role role, const std::string &login, const std::string &password, std::string &error) {
    std::string hash;
    if (!Hash(password, hash, error)) return false;
    return Modify(
        [&](std::vector<Account> &accounts) {
            // The role must match too, so a reset meant for pupils reports a teacher's login as
            // having no account.
            for (Account &a : accounts)
                if (a.login == login && a.role == role) {
                    a.hash = hash;
                    return true;
                }
            return Fail(error, "Kein solches Konto: " + login);
        },
        error);
}

bool AccountStore::Remove(const std::string &login, std::string &error) {
    return Modify(
        [&](std::vector<Account> &accounts) {
            auto gone = std::erase_if(accounts, [&](const Account &a) { return a.login == login; });
            // With nothing erased the change fails, and Modify does not write the file.
            return gone > 0 || Fail(error, "Kein solches Konto: " + login);
        },
        error);
}

std::optional<Account> AccountStore::Verify(const std::string &login, const std::string &password) const {
    std::vector<Account> accounts;
    std::string error;
    // An unreadable store looks like a wrong password to the caller; the message is dropped.
    if (sodium_init() < 0 || !Load(accounts, error)) return std::nullopt;
    for (const Account &a : accounts)
        if (a.login == login) return Matches(a.hash, password) ? std::optional(a) : std::nullopt;
    // The result does not matter, only the time: it costs one check, as for a known login.
    Matches(DecoyHash(), password);
    return std::nullopt;
}

namespace {

std::string Usage(const std::string &program) {
    return "Aufruf: " + program + " schueler VERZEICHNIS LOGIN [NAME]\n"
           "       " + program + " lehrer VERZEICHNIS LOGIN [NAME]\n"
           "       " + program + " entfernen VERZEICHNIS LOGIN\n"
           "       " + program + " liste VERZEICHNIS\n"
           "Das Passwort für schueler und lehrer kommt als eine Zeile von der Standardeingabe.\n";
}

int Refuse(const std::string &error) {
    std::cerr << error << "\n";
    return 1;
}

} // namespace

// Returns 0 on success, 1 when a command could not be carried out and 2 with the usage when the
// call itself was wrong.
int AccountCommand(const std::string &program, const std::vector<std::string> &args) {
    if (args.size() < 2) {
        std::cerr << Usage(program);
        return 2;
    }
    AccountStore store(args[1]);
    std::string error;
    // With a wrong number of arguments this and the next command fall through to RoleOf, which
    // does not know their words, and so end in the usage.
    if (args[0] == "liste" && args.size() == 2) {
        std::vector<Account> accounts;
        if (!store.Load(accounts, error)) return Refuse(error);
        for (const Account &a : accounts) std::cout << RoleWord(a.role) << "\t" << a.login << "\t" << a.name << "\n";
        return 0;
    }
    if (args[0] == "entfernen" && args.size() == 3) return store.Remove(args[2], error) ? 0 : Refuse(error);
    std::optional<Role> role = RoleOf(args[0]);
    if (!role || args.size() < 3 || args.size() > 4) {
        std::cerr << Usage(program);
        return 2;
    }
    // A pupil's directory in a class store is named after the login: one
    // of the system's accounts would own it too.
    if (*role == Role::Pupil && getpwnam(args[2].c_str()))
        return Refuse("Das Login " + args[2] +
                      " ist ein Konto dieses Rechners; im Browser braucht es einen anderen Namen.");
    std::string password;
    // If there is no input the password stays empty, and Set refuses it.
    std::getline(std::cin, password);
    // Input from Windows ends its lines with a carriage return, which getline leaves in place.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    bool ok = store.Set(*role, args[2], password, args.size() == 4 ? args[3] : "", error);
    // Clears the password before its memory is given back; a plain memset could be optimised away
    // here.
    sodium_memzero(password.data(), password.size());
    return ok ? 0 : Refuse(error);
}
