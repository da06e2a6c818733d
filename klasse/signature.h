// The signature of a saved result or history record: a keyed hash
// (HMAC-SHA-512-256) over the record's text, with a key that lies in the
// class store and that only the trainer's group can read. The public check
// number proves nothing against a pupil who reads the source; this does,
// as long as the key stays out of the pupils' reach.
#pragma once
#include <string>
#include <string_view>
#include <sys/types.h>

// The key's file in the directory of a class store. It starts with a dot,
// so it can never be the name of a login's directory.
constexpr const char *KEY_FILE_NAME = ".velmor-schluessel";
constexpr size_t KEY_BYTES = 32;
// The group the trainer and the report run with: it owns the stores and
// their keys, and no person is a member.
constexpr const char *TRAINER_GROUP = "velmor";

struct SignatureKey {
    unsigned char bytes[KEY_BYTES] = {};
    bool loaded = false;

    SignatureKey() = default;
    ~SignatureKey();
    SignatureKey(const SignatureKey &other);
    SignatureKey &operator=(const SignatureKey &other);
};

// The signature of text as 64 lower-case hex digits; empty without a key.
std::string Sign(const SignatureKey &key, std::string_view text);
// True when hex is the signature of text under key (compared in constant
// time).
bool Verify(const SignatureKey &key, std::string_view text, std::string_view hex);

// Reads the key of the class store open at dirfd. The file must be a
// regular file of root's, of the given group, that no one else may read or
// write; a link is not followed. False with the reason in German in why.
bool ReadStoreKey(int dirfd, gid_t group, SignatureKey &key, std::string &why);
// Fills key with fresh random bytes.
void MakeKey(SignatureKey &key);

// Gives up the group the program was started with for good: real,
// effective and saved group alike, so that no program started later and
// no file opened later has its rights. False when it cannot.
bool DropGroup();
