// Writing a file that a user keeps so that a failed write never costs the
// content it had before.
#pragma once
#include <cstdio>
#include <string>

// A file being written; one still open when it ends is closed as failed
// (CloseSafe with false), so its old content stays.
struct SafeFile {
    FILE *fp = nullptr;
    std::string path;      // the file written, by its native name
    std::string temp;      // replacing: the temporary file beside it
    int fd = -1;           // appending or in place: the file, else -1
    bool created = false;  // appending: the file was not there before
    bool inPlace = false;  // replacing in place: the directory takes no file
    std::string old;       // in place: the content to put back on failure
    char *buf = nullptr;   // appending or in place: the content, built in memory
    size_t size = 0;
    int error = 0;         // why OpenSafe or CloseSafe failed (errno or FILE_ reason), 0 unknown

    SafeFile() = default;
    ~SafeFile();
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;
};

// Opens name for writing: appending, or replacing it. A regular file (or a
// new one) is replaced through a temporary file beside it; temporary files
// of the same name that an earlier save left behind when it was killed go
// first. A device the user named is written in place. The name is never
// followed as a symbolic link and a FIFO, a directory or (appending) a file
// with other names is refused: result files lie where classmates can plant
// them. A configuration file is the teacher's: a link to it (the package
// makes one) is followed to the file it names where nobody else can have
// planted it (in a directory only the user and root can change), and where
// its directory takes no temporary file a writable one is rewritten in
// place. An append or a rewrite in place is collected and written at close
// in one piece. False when nothing can be opened, with the reason in
// sf.error.
bool OpenSafe(SafeFile &sf, const char *name, bool append, bool config = false);

// Closes the file. When ok is true and every byte reached the disk the new
// content takes effect; otherwise the file is left as it was before
// OpenSafe. An append holds an exclusive lock on the file while it writes
// and, when that fails, while it takes back its own bytes, so that many
// programs may append to one file at once; a lock that another program
// holds too long fails the close (FILE_LOCKED). True when the file holds
// everything written; else the reason is in sf.error where it is known.
bool CloseSafe(SafeFile &sf, bool ok);
