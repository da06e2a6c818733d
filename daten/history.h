// The exercise history on disk: appending a record to the file shared by
// every learner who saves there, and reading it back. The lines themselves
// are formatted and parsed in historyrecord.h.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "historyrecord.h"

// Appends the record to the history at path (a name on disk), writing the
// header first when the file is new or empty. The line goes in with one
// write while the file is locked, so concurrent writers never interleave.
// False with the errno value in error when nothing was written.
bool AppendRecord(const std::string &path, const HistoryRecord &r, int &error);

struct History {
    std::vector<HistoryRecord> records;  // in file order
    int skipped = 0;                     // damaged or foreign lines
    bool exists = false;
};

// Reads the records of one learner (every learner when name is empty);
// with a login, only that login's records.
History ReadHistory(const std::string &path, std::string_view name, std::string_view login = {});
