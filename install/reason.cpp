// The system's reasons for a failure, in the words the installer shows.
#include <cerrno>
#include <string>

#include "install.h"

std::string Reason(int err) {
    switch (err) {
    case EACCES: case EPERM: return "keine Berechtigung";
    case EROFS: return "der Datentr\x84ger ist schreibgesch\x81tzt";
    // A file-size limit stops a copy as a full disk does.
    case ENOSPC: case EDQUOT: case EFBIG: return "der Datentr\x84ger ist voll";
    case ENOTDIR: return "ein Teil des Pfades ist kein Verzeichnis";
    case EISDIR: return "dort ist ein Verzeichnis";
    case EEXIST: return "dort ist schon eine Datei";
    case ENOENT: return "nicht vorhanden";
    case ENAMETOOLONG: return "der Name ist zu lang";
    case ELOOP: return "zu viele symbolische Verweise";
    case EIO: return "Ein-/Ausgabefehler des Datentr\x84gers";
    default: return "Systemfehler " + std::to_string(err);
    }
}

std::string ReasonLine() { return DirError ? "  Grund: " + Reason(DirError) + ".  \n" : ""; }
