// The class's web accounts: who may log in to velmor-web, as a pupil or
// as a teacher, with an argon2id hash of the password. The store is one
// file in the class directory that only the server's account can read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The store's name inside the class directory: one no login can have.
constexpr const char *ACCOUNTS_FILE_NAME = ".webkonten";

enum class Role { Pupil, Teacher };

struct Account {
    Role role = Role::Pupil;
    std::string login;
    std::string hash;
    // The full name the trainer shows; may be empty.
    std::string name;
};

// The same rule as the trainer's for a login taken from the environment.
bool ValidLogin(std::string_view login);

// Readable German word of a role, as the store and the listing write it.
const char *RoleWord(Role role);

class AccountStore {
public:
    explicit AccountStore(std::string dir);

    // The store's path: a name no login can have, inside the class directory.
    std::string Path() const;

    // Every account; an absent store is an empty one. False with error
    // when the file is not a plain file of ours or does not parse.
    bool Load(std::vector<Account> &accounts, std::string &error) const;

    // Sets the password (and role and name) of the login, adding the
    // account when it is new.
    bool Set(Role role, const std::string &login, const std::string &password,
             const std::string &name, std::string &error);

    // Changes only the password; false when the login has no account of
    // that role.
    bool Reset(Role role, const std::string &login, const std::string &password, std::string &error);

    bool Remove(const std::string &login, std::string &error);

    // The account when the password is right. Takes as long for an unknown
    // login as for a known one, so that a guesser learns nothing from time.
    std::optional<Account> Verify(const std::string &login, const std::string &password) const;

private:
    bool Save(const std::vector<Account> &accounts, std::string &error) const;
    template <class Change> bool Modify(Change change, std::string &error);

    std::string dir_;
};

// `PROGRAM schueler|lehrer|entfernen|liste DIR [LOGIN [NAME]]`: the account
// commands for the administrator, password from standard input. program
// is how the usage names the command; args start with the command word.
// Returns the exit code.
int AccountCommand(const std::string &program, const std::vector<std::string> &args);
