// The dialogues that ask for the source and the base directory, and the
// final message.
#include <cstdio>
#include <string>

#include "install.h"
#include "request.h"

// Each answer is edited straight in the shared buffers FromDir and MainDir and asked for again
// until a check accepts it; 27, the Escape key, from StringRequest ends the dialogue with 0. The
// source has to be settled before the base, because GetMainPath compares MainDir with FromDir. The
// final message reads the flags that CreateDirs leaves in Dirs, so it belongs after the copying.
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
    // The check also completes FromDir: CopyDir joins it to a directory name without adding a
    // separator, so "/media" has to become "/media/" here.
    while (!FileExists(FromDir, PATHSIZE, TestFile)) {
        std::string missing = "\n";
        missing += PathLine("  Ich kann die Datei " + std::string(TestFile) + " in ", FromDir,
                            " nicht \x94" "ffnen!  ");
        missing += "\n  Geben Sie bitte einen neuen Suchpfad oder ESC ein:\n";
        if (StringRequest(" Laufwerk ", missing.c_str(), FromDir, PATHSIZE) == 27) return 0;
    }
    return 1;
}

int GetMainPath() {
    std::string ask = "\n  Wohin wollen Sie " + std::string(ProgName) + " installiert haben?  \n";
    if (StringRequest(" Basis-Pfad ", ask.c_str(), MainDir, PATHSIZE) == 27) return 0;
    for (;;) {
        std::string text = "\n";
        // Comes before the comparison with the source because it may create the directory, so
        // SamePath is only asked about a base that can be had.
        if (!DirExists(MainDir, PATHSIZE)) {
            text += PathLine("  Ich kann das Verzeichnis ", MainDir, " nicht \x94" "ffnen!  ");
            text += "\n";
            // Uses DirError as the DirExists call above left it; it is 0 when the user declined
            // the creation, and the row is then left out.
            text += ReasonLine();
            text += "  Geben Sie bitte einen neuen Pfad oder ESC ein:  \n";
        } else if (SamePath(MainDir, FromDir)) {
            // Copying a file onto itself would empty it.
            std::string same = "\n  Quelle und Ziel sind dasselbe Verzeichnis:  \n  " + ShortPath(MainDir, 74) +
                               "  \n  " + ProgName + " kann nicht in sich selbst installiert werden.  \n\n";
            Request(" Problem ", same.c_str(), " OK ");
            text += "  Geben Sie bitte ein anderes Basis-Verzeichnis oder ESC ein:  \n";
        } else {
            return 1;
        }
        if (StringRequest(" Basis-Pfad ", text.c_str(), MainDir, PATHSIZE) == 27) return 0;
    }
}

int Ready() {
    std::string text;
    // Only the program row decides, so another row that was declined or partly copied still gives
    // the success text. SD_CREATED would not do, since CreateDirs sets it before the copying
    // starts.
    if (Dirs[PROGRAM_ROW].Flags & SD_COMPLETE) {
        text = "\n  Die Installation von " + std::string(ProgName) + " ist nun abgeschlossen.  \n"
               "  Um " + ProgName + " zu starten finden Sie im Verzeichnis  \n" +
               PathLine("  ", MainDir, " die Datei " + std::string(TestFile) + ", die das  ") + "\n"
               "  Programm aufruft. Um das Programm zu konfigurieren benutzen Sie\n"
               "  bitte " + ConfigFile + ", das zus\x84tzlich ein Einstellungen-Men\x81 enth\x84lt.\n"
               "  Ich w\x81nsche Ihnen nun noch viel Spa\xE1 mit " + ProgName + "  \n\n";
    } else {
        text = "\n  Die Installation von " + std::string(ProgName) + " ist nicht vollst\x84ndig:  \n"
               "  Das Programmverzeichnis wurde nicht installiert,  \n"
               "  ohne es l\x84sst sich " + ProgName + " nicht starten.  \n"
               "  Bitte installieren Sie " + ProgName + " noch einmal.  \n\n";
    }
    return Request(" Info ", text.c_str(), " OK ");
}
