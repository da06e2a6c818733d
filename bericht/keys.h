// The keys of the class stores the report reads. They are read first,
// while the report still holds the trainer's group; then it gives that
// group up for good and reads everything else with the teacher's rights.
// It only verifies with a key and never shows one.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "signature.h"

struct StoreKeys {
    std::map<std::string, SignatureKey> byStore;  // the class store's real path
};

// The keys of the stores that the paths are, or lie in (a store, a
// login's directory in one, a file there).
StoreKeys LoadKeys(const std::vector<std::string> &paths);

// Where a file lies in a store: the store's key and the login whose
// directory holds it; null when the file lies in no store with a key.
const SignatureKey *KeyOf(const StoreKeys &keys, const std::string &file, std::string &login);
// True when the directory is a class store (it holds a key file), and
// when the report could read the key of the store at dir.
bool IsStore(const std::string &dir);
bool HasKey(const StoreKeys &keys, const std::string &dir);
