// Finding and reading the files of a class: result files and histories,
// given by name or found in a directory.
#pragma once
#include <string>
#include <vector>

#include "history.h"
#include "report.h"
#include "resultblock.h"

struct Sources {
    int results = 0, histories = 0; // the result files and histories read
    std::vector<Problem> problems;  // what could not be read, in reading order
};

struct StoreKeys;

// Reads every path: a directory's result and history files (not its
// subdirectories, but those of the logins in a class store; other files
// there are passed over), a file by its content. A named file that is
// neither is a problem. Files in a class store are verified with its key.
// Each file is read piece by piece, and each block and record goes to
// report as it is read: no file is held whole.
Sources ReadSources(const std::vector<std::string> &paths, const StoreKeys &keys, ReportBuilder &report);
