// The dialogues that ask for the source and the base directory, and the
// final message.
#include <cstdio>

#include "install.h"
#include "request.h"

int GetFromPath() {
    char text[512];
    snprintf(text, sizeof text,
             "\n  Willkommen zur Installation von %s.  \n  \n"
             "  Mit diesem Programm k\x94nnen Sie das Programm %s  \n"
             "  auf einer anderen Diskette oder Ihrer Festplatte  \n"
             "  installieren. Sie k\x94nnen die Installation bei jeder Abfrage  \n"
             "  durch Dr\x81" "cken von ESC abbrechen.  \n\n",
             ProgName, ProgName);
    if (Request(" Willkommen ", text, " Weitermachen | Abbrechen ") != 1) return 0;
    if (StringRequest(" Laufwerk ", "\n  In welchem Laufwerk haben Sie die Originaldiskette?  \n", FromDir,
                      PATHSIZE) == 27)
        return 0;
    while (!FileExists(FromDir, PATHSIZE, TestFile)) {
        snprintf(text, sizeof text,
                 "\n  Ich kann die Datei %s in %s nicht \x94" "ffnen!  \n"
                 "  Geben Sie bitte einen neuen Suchpfad oder ESC ein:\n",
                 TestFile, FromDir);
        if (StringRequest(" Laufwerk ", text, FromDir, PATHSIZE) == 27) return 0;
    }
    return 1;
}

int GetMainPath() {
    char text[512];
    snprintf(text, sizeof text, "\n  Wohin wollen Sie %s installiert haben?  \n", ProgName);
    if (StringRequest(" Basis-Pfad ", text, MainDir, PATHSIZE) == 27) return 0;
    while (!DirExists(MainDir, PATHSIZE)) {
        snprintf(text, sizeof text,
                 "\n  Ich kann das Verzeichnis %s nicht \x94" "ffnen!  \n"
                 "  Geben Sie bitte einen neuen Pfad oder ESC ein:  \n",
                 MainDir);
        if (StringRequest(" Basis-Pfad ", text, MainDir, PATHSIZE) == 27) return 0;
    }
    return 1;
}

int Ready() {
    char text[1024];
    snprintf(text, sizeof text,
             "\n  Die Installation von %s ist nun abgeschlossen.  \n"
             "  Um %s zu starten finden Sie im Verzeichnis  \n"
             "  %s die Datei %s, die das  \n"
             "  Programm aufruft. Um das Programm zu konfigurieren benutzen Sie\n"
             "  bitte %s, das zus\x84tzlich ein Einstellungen-Men\x81 enth\x84lt.\n"
             "  Ich w\x81nsche Ihnen nun noch viel Spa\xE1 mit %s  \n\n",
             ProgName, ProgName, MainDir, TestFile, ConfigFile, ProgName);
    return Request(" Info ", text, " OK ");
}
