// The command line: the switches that preset the program-wide variables
// before the screen is taken.
#include <cstring>
#include <string>

#include "console.h"
#include "druckert.h"
#include "filereq.h"
#include "klasse.h"
#include "mainmenu.h"
#include "platform.h"
#include "program.h"
#include "request.h"
#include "results.h"
#include "settings.h"
#include "texts.h"

const char *const OptionsHelp =
    "\n"
    "  Kommandozeilen-Optionen sind:\n"
    "   -F<Dateiname> ... speichere ohne Nachfrage ...\n"
    "   -f<Dateiname> ... speichere in Datei <Dateiname>\n"
    "                     (z.B. im Netz:  velmor -FF:vmt-datei.tst)\n"
    "   -a .............. Beim speichern an bereits bestehende Datei\n"
    "                     anh\x84ngen, alte Datei nicht \x81" "berschreiben\n"
    "   -d<Druckername> . speichere bei 'Drucken' in Datei <Druckername>\n"
    "   -s<Verzeichnis> . suche die VMT-Dateien statt im aktuellen Verzeichnis\n"
    "                     in <Verzeichnis>\n"
    "   -v .............. speichere letzten Text auch mit ab\n"
    "   -r .............. schalte Eingeschr\x84nkt-Modus bei der Dateiauswahl ab\n"
    "                     (damit Verzeichnis-Eingabe und -Erstellung auch gehen)\n"
    "   -N .............. Frage nach Namen f\x81r die Speicher-Datei\n"
    "   -P .............. Zeige Positionsmarkierungen (^) nicht an\n"
    "   -t<Druckertreiber> benutze Druckertreiber-Datei <Druckertreiber>\n"
    "   -c .............. Erzeuge Konfiguration-Men\x81\n"
    "   -m .............. \x84ndere Farben f\x81r Monochrom-Bildschirm\n"
    "\n";

namespace {

// A message and the help go to standard output; a requester shown by an
// earlier switch may have taken the screen, so it is handed back first
// and the text stays readable after the program has ended.
void PrintToTerminal() { ConsoleEnd(); }

// The two long options every program here has; -1 for any other word.
int LongOption(const char *word) {
    if (strcmp(word, "--help") == 0) {
        PrintToTerminal();
        HelpArgs();
        return 0;
    }
    if (strcmp(word, "--version") != 0) return -1;
    PrintToTerminal();
    ConsolePrintf("velmor %s, erstellt am %s, Stand %s\n", VELMOR_VERSION, VELMOR_BUILD_DATE, VELMOR_COMMIT);
    return 0;
}

// Copies a path given on the command line, which comes in the system's
// encoding, with "\" taken as the separator, into a 256-byte buffer with
// room for extra more bytes. A path that does not fit is refused, never
// cut: false after the message.
bool CopyPath(char *dst, const char *src, size_t extra = 0) {
    std::string path = FromOsName(src);
    if (path.size() + extra >= 256) {
        PrintToTerminal();
        ConsolePrintf("Pfad zu lang (h\x94" "chstens %zu Zeichen): %s\n", 255 - extra, src);
        return false;
    }
    strlcopy(dst, path.c_str(), 256);
    NativePath(dst);
    return true;
}

// Applies one switch word; -1 to go on, else the exit code.
int ApplySwitch(const char *word) {
    const char *value = word + 2;
    if (int rc = LongOption(word); rc >= 0) return rc;
    if (!SwitchAllowed(word)) {
        PrintToTerminal();
        ConsolePrintf("Die Option %.2s ist nur f\x81r Lehrkr\x84" "fte freigegeben.\n", word);
        return 10;
    }
    switch (word[1]) {
    case 'F':
        if (*value) TheSettings.Flags |= FL_NOASK;
        [[fallthrough]];
    case 'f':
        if (!*value) {
            PrintToTerminal();
            ConsolePrintf("Bitte  -f<Dateiname>  angeben!\n");
            return 0;
        }
        return CopyPath(TheSettings.SaveFile, value) ? -1 : 10;
    case 'a': TheSettings.Flags |= FL_APPEND; return -1;
    case 'c': TheSettings.Flags |= FL_CFGMENU; return -1;
    case 'd': return CopyPath(PrinterName, value) ? -1 : 10;
    case 'm':
        SetMonochrome(true);
        return -1;
    case 'N': TheSettings.Flags ^= FL_ASKNAME; return -1;
    case 'P': TheSettings.Flags ^= FL_RULER; return -1;
    case 'r': TheSettings.FileReqFlags &= ~FR_RESTRICTED; return -1;
    case 's':
        // Room for the separator that is appended.
        if (!CopyPath(TheSettings.VMTDir, value, 1)) return 10;
        strlcopy(TheSettings.VMTDir, WithSeparator(TheSettings.VMTDir).c_str(), sizeof TheSettings.VMTDir);
        return -1;
    case 't':
        if (!CopyPath(PrinterDriverName, value)) return 10;
        if (!ReadPrinter(PrinterDriverName))
            Request(" Problem ", "\n  Ich kann den angegebenen Druckertreiber nicht laden!  \n\n", " OK ");
        return -1;
    case 'v': TheSettings.Flags ^= FL_TWOTEXTS; return -1;
    default:
        PrintToTerminal();
        ConsolePrintf("Unbekannte Option %s\n", ShownName(FromOsName(word)).c_str());
        HelpArgs();
        return 10;
    }
}

} // namespace

void HelpArgs() {
    ConsolePrintf("%s", OptionsHelp);
    ConsoleFlushOut();
}

int ReadArgs(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-') {
            PrintToTerminal();
            HelpArgs();
            return 10;
        }
        int rc = ApplySwitch(argv[i]);
        if (rc >= 0) {
            ConsoleFlushOut();
            return rc;
        }
    }
    return -1;
}
