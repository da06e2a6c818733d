// The exercise history on disk: appending a record to the file shared by
// every learner who saves there, and reading it back. The lines themselves
// are formatted and parsed in historyrecord.h.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "historyrecord.h"

// The largest history the trainer reads (a class's years fit many times).
constexpr long HISTORY_LIMIT = 64L << 20;

// Appends the record to the history at path (a name on disk), writing the
// header first when the file is new or empty. The line goes in with one
// write while the file is locked, so concurrent writers never interleave.
// The history is shared: a link, a FIFO, a directory or a file with other
// names in its place is refused, and a lock held too long by another
// program fails the append. False with the reason in error (an errno value
// or one of the platform's FILE_ reasons) when nothing was written.
bool AppendRecord(const std::string &path, const HistoryRecord &r, int &error);

struct History {
    std::vector<HistoryRecord> records;  // in file order
    int skipped = 0;                     // damaged or foreign lines
    bool exists = false;
    int error = 0;                       // why it could not be read; 0 also when it is not there
};

// Reads the records of one learner (every learner when name is empty);
// with a login, only that login's records. A history larger than
// HISTORY_LIMIT is refused unread, as is anything in its place that is no
// regular file.
History ReadHistory(const std::string &path, std::string_view name, std::string_view login = {});
