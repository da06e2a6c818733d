// The histories the report reads: the records of one history file, parsed
// by the trainer's own reader, with the file they came from.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "historyrecord.h"
#include "text.h"

struct HistoryFile {
    std::string file;
    std::vector<HistoryRecord> records; // in file order, each with its line
    int skipped = 0;                    // lines of another format or broken
    int firstSkipped = 0;               // the line of the first of them
};

struct SignatureKey;

// The records of every learner in data, the contents of file. With the key
// of the class store the file lies in, each signed record is verified, and
// its login must be the one whose directory holds the file.
HistoryFile ParseHistoryFile(std::string_view data, const std::string &file, const SignatureKey *key = nullptr,
                             const std::string &storeLogin = "");

// Verifies a signed record with the key of the class store its file lies
// in: its login must be the one whose directory holds the file.
void VerifyRecord(HistoryRecord &r, const SignatureKey *key, const std::string &storeLogin);

// The learner a record is counted for: a learner may have started the
// trainer without giving a name.
std::string LearnerOf(const HistoryRecord &r);

// When the exercise was written, as the local time the record gives.
Stamp StampOf(const HistoryRecord &r);
