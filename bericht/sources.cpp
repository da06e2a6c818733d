#include "sources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool ReadWhole(const std::string &path, std::string &data) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void AddHistoryProblems(const HistoryFile &h, const std::string &file, std::vector<Problem> &problems) {
    if (h.skipped == 0) return;
    problems.push_back({file, h.firstSkipped,
                        std::to_string(h.skipped) + (h.skipped == 1 ? " Zeile" : " Zeilen") +
                            " des Verlaufs nicht lesbar (anderes Format oder beschädigt), übergangen"});
}

// Reads one file; named tells whether the user gave it by name.
void ReadFile(const std::string &path, bool named, Sources &s) {
    std::string data;
    if (!ReadWhole(path, data)) {
        s.problems.push_back({path, 0, "Datei nicht lesbar"});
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
        // The current directory's files go by their plain names.
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec))
                files.push_back(path == "." ? it->path().filename().string() : it->path().string());
        if (ec) s.problems.push_back({path, 0, "Verzeichnis nicht lesbar"});
        std::sort(files.begin(), files.end());
        for (const std::string &f : files) ReadFile(f, false, s);
    }
    return s;
}
