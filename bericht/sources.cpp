#include "sources.h"

#include "keys.h"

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

void AddHistoryProblems(const HistoryLines &h, const std::string &file, std::vector<Problem> &problems) {
    if (h.skipped == 0) return;
    problems.push_back({file, h.firstSkipped,
                        std::to_string(h.skipped) + (h.skipped == 1 ? " Zeile" : " Zeilen") +
                            " des Verlaufs nicht lesbar (anderes Format oder beschädigt), übergangen"});
}

// Reads one file; named tells whether the user gave it by name. It is read
// twice, piece by piece: first for what only all of it tells (its kind and
// its encoding), then for its blocks or records.
void ReadFile(const std::string &path, bool named, const StoreKeys &keys, Sources &s, ReportBuilder &report) {
    int error = 0;
    auto unreadable = [&] {
        s.problems.push_back({path, 0, "Datei nicht lesbar (" + Cp437ToUtf8(SystemReason(error, SOURCE_LIMIT)) + ")"});
    };
    // The class's directory is shared: a link, a FIFO or a huge file there
    // is refused with its reason, never followed, waited on or read whole.
    ResultSurvey survey;
    if (!ReadSharedPieces(path, SOURCE_LIMIT, [&](std::string_view piece) { survey.Feed(piece); }, error)) {
        unreadable();
        return;
    }
    survey.Finish();
    std::string login;
    const SignatureKey *key = KeyOf(keys, path, login);
    bool historyName = fs::path(path).filename() == HISTORY_NAME;
    bool read = true;
    if (LooksLikeHistory(survey.Start()) || (historyName && survey.Empty())) {
        HistoryReader reader("", "", [&](HistoryRecord &r) {
            VerifyRecord(r, key, login);
            report.Record(r, path);
        });
        read = ReadSharedPieces(path, SOURCE_LIMIT, [&](std::string_view piece) { reader.Feed(piece); }, error);
        AddHistoryProblems(reader.Finish(), path, s.problems);
        ++s.histories;
    } else if (survey.Results()) {
        size_t first = report.Blocks();
        ResultSink sink{[&](ResultBlock &&b) { report.Block(b); },
                        [&](size_t from, int outcome) { report.Sign(first + from, outcome); },
                        [&](Problem &&p) { s.problems.push_back(std::move(p)); }};
        ResultReader reader(survey, path, key, login, std::move(sink));
        read = ReadSharedPieces(path, SOURCE_LIMIT, [&](std::string_view piece) { reader.Feed(piece); }, error);
        reader.Finish();
        ++s.results;
    } else if (named || historyName) {
        s.problems.push_back({path, 0, "weder Ergebnis- noch Verlaufsdatei von Velmor"});
    }
    // Changed between the two readings: what was read of it counts.
    if (!read) unreadable();
}

// The regular files of a directory, sorted; the current directory's go
// by their plain names.
std::vector<std::string> FilesIn(const std::string &path, std::error_code &ec) {
    std::vector<std::string> files;
    // Entries that are neither files nor directories are read too, so that
    // the refusal names them.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        if (!fs::is_directory(it->symlink_status(ec)) && it->path().filename() != KEY_FILE_NAME)
            files.push_back(path == "." ? it->path().filename().string() : it->path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The logins' directories of a class store, sorted; links are not
// directories of the store.
std::vector<std::string> LoginDirs(const std::string &store, std::error_code &ec) {
    std::vector<std::string> dirs;
    for (fs::directory_iterator it(store, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec)) dirs.push_back(it->path().string());
    std::sort(dirs.begin(), dirs.end());
    return dirs;
}

} // namespace

Sources ReadSources(const std::vector<std::string> &paths, const StoreKeys &keys, ReportBuilder &report) {
    Sources s;
    for (const std::string &path : paths) {
        std::error_code ec;
        if (!fs::is_directory(path, ec)) {
            ReadFile(path, true, keys, s, report);
            continue;
        }
        std::vector<std::string> dirs{path};
        if (IsStore(path)) {
            if (!HasKey(keys, path))
                s.problems.push_back({path, 0, "Schlüssel des Klassenspeichers nicht lesbar: Signaturen nicht geprüft"});
            std::vector<std::string> logins = LoginDirs(path, ec);
            dirs.insert(dirs.end(), logins.begin(), logins.end());
        }
        for (const std::string &dir : dirs) {
            std::vector<std::string> files = FilesIn(dir, ec);
            if (ec) s.problems.push_back({dir, 0, "Verzeichnis nicht lesbar"});
            for (const std::string &f : files) ReadFile(f, false, keys, s, report);
        }
    }
    return s;
}
