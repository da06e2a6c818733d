// Writing a file that a user keeps so that a failed write never costs the
// content it had before.
#pragma once
#include <cstdio>
#include <string>

struct SafeFile {
    FILE *fp;
    std::string path;  // the file written (a symbolic link followed)
    std::string temp;  // replacing: the temporary file beside it
    long keep;         // appending: the old length; -1 when the file is new
};

// Opens name for writing: appending, or replacing it. A regular file (or a
// new one) is replaced through a temporary file beside it; a device is
// written in place. False when nothing can be opened.
bool OpenSafe(SafeFile &sf, const char *name, bool append);

// Closes the file. When ok is true and every byte reached the disk the new
// content takes effect; otherwise the file is left as it was before
// OpenSafe. True when the file holds everything written.
bool CloseSafe(SafeFile &sf, bool ok);
