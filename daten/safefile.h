// Writing a file that a user keeps so that a failed write never costs the
// content it had before.
#pragma once
#include <cstdio>
#include <string>

// A file being written; one still open when it ends is closed as failed
// (CloseSafe with false), so its old content stays.
struct SafeFile {
    FILE *fp = nullptr;
    std::string path;      // the file written (a symbolic link followed)
    std::string temp;      // replacing: the temporary file beside it
    int fd = -1;           // appending or in place: the file, else -1
    bool created = false;  // appending: the file was not there before
    bool inPlace = false;  // replacing in place: the directory takes no file
    std::string old;       // in place: the content to put back on failure
    char *buf = nullptr;   // appending or in place: the content, built in memory
    size_t size = 0;

    SafeFile() = default;
    ~SafeFile();
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;
};

// Opens name for writing: appending, or replacing it. A regular file (or a
// new one) is replaced through a temporary file beside it; temporary files
// of the same name that an earlier save left behind when it was killed go
// first. With inPlace, a writable file whose directory takes no temporary
// file is rewritten in place instead. A device is written in place. An
// append or a rewrite in place is collected and written at close in one
// piece. False when nothing can be opened.
bool OpenSafe(SafeFile &sf, const char *name, bool append, bool inPlace = false);

// Closes the file. When ok is true and every byte reached the disk the new
// content takes effect; otherwise the file is left as it was before
// OpenSafe. An append holds an exclusive lock on the file while it writes
// and, when that fails, while it takes back its own bytes, so that many
// programs may append to one file at once. True when the file holds
// everything written.
bool CloseSafe(SafeFile &sf, bool ok);
