// Writing a file that a user keeps so that a failed write never costs the
// content it had before.
#pragma once
#include <cstdio>
#include <string>

struct SafeFile {
    FILE *fp;
    std::string path;  // the file written (a symbolic link followed)
    std::string temp;  // replacing: the temporary file beside it
    int fd;            // appending to a regular file: the file, else -1
    bool created;      // appending: the file was not there before
    char *buf;         // appending: the record, built in memory
    size_t size;
};

// Opens name for writing: appending, or replacing it. A regular file (or a
// new one) is replaced through a temporary file beside it; a device is
// written in place. An append to a regular file is collected and written
// at close in one piece. False when nothing can be opened.
bool OpenSafe(SafeFile &sf, const char *name, bool append);

// Closes the file. When ok is true and every byte reached the disk the new
// content takes effect; otherwise the file is left as it was before
// OpenSafe. An append holds an exclusive lock on the file while it writes
// and, when that fails, while it takes back its own bytes, so that many
// programs may append to one file at once. True when the file holds
// everything written.
bool CloseSafe(SafeFile &sf, bool ok);
