#include "sources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "cp437.h"
#include "platform.h"

namespace fs = std::filesystem;

namespace {

// The largest file the report reads: a class's years of results and
// history fit many times.
constexpr off_t SOURCE_LIMIT = 64L << 20;

void AddHistoryProblems(const HistoryFile &h, const std::string &file, std::vector<Problem> &problems) {
    if (h.skipped == 0) return;
    problems.push_back({file, h.firstSkipped,
                        std::to_string(h.skipped) + (h.skipped == 1 ? " Zeile" : " Zeilen") +
                            " des Verlaufs nicht lesbar (anderes Format oder beschädigt), übergangen"});
}

// Reads one file; named tells whether the user gave it by name.
void ReadFile(const std::string &path, bool named, Sources &s) {
    std::string data;
    int error = 0;
    // The class's directory is shared: a link, a FIFO or a huge file there
    // is refused with its reason, never followed, waited on or read whole.
    if (!ReadShared(path, SOURCE_LIMIT, data, error)) {
        s.problems.push_back({path, 0, "Datei nicht lesbar (" + Cp437ToUtf8(SystemReason(error, SOURCE_LIMIT)) + ")"});
        return;
    }
    bool historyName = fs::path(path).filename() == HISTORY_NAME;
    if (LooksLikeHistory(data) || (historyName && data.empty())) {
        HistoryFile h = ParseHistoryFile(data, path);
        AddHistoryProblems(h, path, s.problems);
        s.histories.push_back(std::move(h));
    } else if (LooksLikeResults(data)) {
        ResultFile r = ParseResults(data, path);
        s.problems.insert(s.problems.end(), r.problems.begin(), r.problems.end());
        s.results.push_back(std::move(r));
    } else if (named || historyName) {
        s.problems.push_back({path, 0, "weder Ergebnis- noch Verlaufsdatei von Velmor"});
    }
}

} // namespace

Sources ReadSources(const std::vector<std::string> &paths) {
    Sources s;
    for (const std::string &path : paths) {
        std::error_code ec;
        if (!fs::is_directory(path, ec)) {
            ReadFile(path, true, s);
            continue;
        }
        std::vector<std::string> files;
        // The current directory's files go by their plain names. Entries
        // that are neither files nor directories are read too, so that
        // the refusal names them.
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
            if (!fs::is_directory(it->symlink_status(ec)))
                files.push_back(path == "." ? it->path().filename().string() : it->path().string());
        if (ec) s.problems.push_back({path, 0, "Verzeichnis nicht lesbar"});
        std::sort(files.begin(), files.end());
        for (const std::string &f : files) ReadFile(f, false, s);
    }
    return s;
}
