/*
 * Parses a history without a filter by name, checks each record's signature as it goes, and gives
 * the records' learner and time in the form the report counts by.
 */
#include "history.h"

#include "signature.h"

HistoryFile ParseHistoryFile(std::string_view data, const std::string &file, const SignatureKey *key,
                             const std::string &storeLogin) {
    HistoryLines lines = ParseHistory(data, "");
    for (HistoryRecord &r : lines.records) VerifyRecord(r, key, storeLogin);
    return {file, std::move(lines.records), lines.skipped, lines.firstSkipped};
}

// Sets 1 only if both the signature and the login fit, otherwise -1. Unsigned records keep the
// value they had.
void VerifyRecord(HistoryRecord &r, const SignatureKey *key, const std::string &storeLogin) {
    // Without the store's key nothing can be said either way.
    if (key && !r.login.empty()) r.signature = Verify(*key, r.signedText, r.signatur) && r.login == storeLogin ? 1 : -1;
}

std::string LearnerOf(const HistoryRecord &r) { return r.name.empty() ? "(ohne Namen)" : r.name; }

Stamp StampOf(const HistoryRecord &r) {
    LocalTime t;
    // A time that cannot be parsed gives the stamp 0.
    if (!ParseTime(r.zeit, t)) return 0;
    return MakeStamp(t.year, t.month, t.day, t.hour, t.minute, t.second);
}
