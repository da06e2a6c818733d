// The small dialogues of the main program: help, version, leaving.
#include <cstdlib>

#include "commands.h"
#include "console.h"
#include "filereq.h"
#include "program.h"
#include "request.h"
#include "results.h"
#include "settings.h"

namespace {

// Shell statuses meaning the viewer never ran: not executable, not found.
constexpr int SH_CANNOT_EXECUTE = 126;
constexpr int SH_NOT_FOUND = 127;

} // namespace

void Help() {
    // In restricted mode the viewer may show the help and nothing else.
    if (TheSettings.FileReqFlags & FR_RESTRICTED) setenv("LUMIDOC_SECURE", "1", 1);
    else unsetenv("LUMIDOC_SECURE");
    int status = RunCommand((TheSettings.Flags & FL_MONO) ? "lumidoc -m velmor.hlp" : "lumidoc velmor.hlp");
    // The viewer's own errors are its business, but when it cannot be found
    // the learner would see nothing at all.
    if (status == -1 || status == SH_CANNOT_EXECUTE || status == SH_NOT_FOUND)
        Request(" Problem ",
                "\n  Ich kann das Hilfe-Programm  \n  Lumidoc mit der Hilfe Velmor.hlp  \n  nicht starten.\n\n",
                " OK ");
}

void About() {
    Request(" Version ",
            "\n    Velmor   Version 2.0\n    vom 22. Dezember 2026\n\n"
            "    (c) 2026 Velmor-Entwicklergemeinschaft  \n\n",
            " OK ");
}

int LeaveReally() {
    return Request(" Programm-Ende ", "\n  Wollen Sie das Programm  \n  wirklich beenden?\n\n", " Ja | Nein ") == 1;
}

int SaveBefore() {
    switch (Request("", "\n  Wollen Sie den Text vor  \n  dem Verlassen noch\n  abspeichern?\n\n",
                    " Ja | Nein | Abbrechen ")) {
    case 1: SaveText(); return 0;
    case 2: return 1;
    default: return 0;
    }
}
