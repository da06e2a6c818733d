// Finding and reading the files of a class: result files and histories,
// given by name or found in a directory.
#pragma once
#include <string>
#include <vector>

#include "history.h"
#include "resultblock.h"

struct Sources {
    std::vector<ResultFile> results;
    std::vector<HistoryFile> histories;
    std::vector<Problem> problems; // what could not be read, in reading order
};

struct StoreKeys;

// Reads every path: a directory's result and history files (not its
// subdirectories, but those of the logins in a class store; other files
// there are passed over), a file by its content. A named file that is
// neither is a problem. Files in a class store are verified with its key.
Sources ReadSources(const std::vector<std::string> &paths, const StoreKeys &keys);
