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

void AddHistoryProblems(const HistoryFile &h, const std::string &file, std::vector<Problem> &problems) {
    if (h.skipped == 0) return;
    problems.push_back({file, h.firstSkipped,
                        std::to_string(h.skipped) + (h.skipped == 1 ? " Zeile" : " Zeilen") +
                            " des Verlaufs nicht lesbar (anderes Format oder beschädigt), übergangen"});
}

// Reads one file; named tells whether the user gave it by name.
void ReadFile(const std::string &path, bool named, const StoreKeys &keys, Sources &s) {
    std::string data;
    int error = 0;
    // The class's directory is shared: a link, a FIFO or a huge file there
    // is refused with its reason, never followed, waited on or read whole.
    if (!ReadShared(path, SOURCE_LIMIT, data, error)) {
        s.problems.push_back({path, 0, "Datei nicht lesbar (" + Cp437ToUtf8(SystemReason(error, SOURCE_LIMIT)) + ")"});
        return;
    }
    std::string login;
    const SignatureKey *key = KeyOf(keys, path, login);
    bool historyName = fs::path(path).filename() == HISTORY_NAME;
    if (LooksLikeHistory(data) || (historyName && data.empty())) {
        HistoryFile h = ParseHistoryFile(data, path, key, login);
        AddHistoryProblems(h, path, s.problems);
        s.histories.push_back(std::move(h));
    } else if (LooksLikeResults(data)) {
        ResultFile r = ParseResults(data, path, key, login);
        s.problems.insert(s.problems.end(), r.problems.begin(), r.problems.end());
        s.results.push_back(std::move(r));
    } else if (named || historyName) {
        s.problems.push_back({path, 0, "weder Ergebnis- noch Verlaufsdatei von Velmor"});
    }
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

Sources ReadSources(const std::vector<std::string> &paths, const StoreKeys &keys) {
    Sources s;
    for (const std::string &path : paths) {
        std::error_code ec;
        if (!fs::is_directory(path, ec)) {
            ReadFile(path, true, keys, s);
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
            for (const std::string &f : files) ReadFile(f, false, keys, s);
        }
    }
    return s;
}
