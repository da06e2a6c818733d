#include "history.h"

HistoryFile ParseHistoryFile(std::string_view data, const std::string &file) {
    HistoryLines lines = ParseHistory(data, "");
    return {file, std::move(lines.records), lines.skipped, lines.firstSkipped};
}

std::string LearnerOf(const HistoryRecord &r) { return r.name.empty() ? "(ohne Namen)" : r.name; }

Stamp StampOf(const HistoryRecord &r) {
    LocalTime t;
    if (!ParseTime(r.zeit, t)) return 0;
    return MakeStamp(t.year, t.month, t.day, t.hour, t.minute, t.second);
}
