/*
 * Turns the argument vector into an Options value in one pass from left to right and derives the
 * name of the second CSV file. The first error ends the pass with a message in error, leaving the
 * options partly filled, so the caller must not use them after false. Flags stand alone, while the
 * other options share one path that finds the value, rejects an empty one and then stores it.
 */
#include "options.h"

const char *const HelpText = "Aufruf: velmor-bericht [Optionen] [Verzeichnis oder Dateien …]\n"
                             "\n"
                             "Fasst die Ergebnisdateien (mit F3 gespeichert) und die Verlaufsdateien\n"
                             "(velmor-verlauf.tsv) einer Klasse zusammen und prüft die Prüfzahl jedes\n"
                             "Ergebnisses. Ohne Angabe wird das aktuelle Verzeichnis gelesen.\n"
                             "\n"
                             "Optionen:\n"
                             "  --text NAME     nur Übungen mit diesem Text (etwa LEKT01.VMT)\n"
                             "  --seit DATUM    nur Übungen ab diesem Tag (TT.MM.JJJJ oder JJJJ-MM-TT)\n"
                             "  --name NAME     alle Übungen einer Schülerin oder eines Schülers\n"
                             "  --csv DATEI     die Tabelle als CSV-Datei schreiben (Semikolon, Dezimalkomma),\n"
                             "                  jede Übung einzeln daneben in DATEI-uebungen.csv\n"
                             "  --csv-punkt     CSV mit Komma als Trenner und Dezimalpunkt\n"
                             "  --html DATEI    eine Seite mit Tabelle und Diagrammen schreiben\n"
                             "  --kurs DATEI    der Kurs (KURS.TXT): wo jeder im Kurs steht und was bestanden ist\n"
                             "  --help          diese Hilfe\n"
                             "\n"
                             "Rückgabewert: 0 alles gelesen und geprüft, 1 ein Ergebnis ist verändert\n"
                             "oder etwas war nicht lesbar, 2 falscher Aufruf.\n";

std::string ExercisesCsvName(const std::string &csv) {
    size_t slash = csv.rfind('/'), dot = csv.rfind('.');
    // With no slash, slash + 1 wraps to 0, so the last test also catches a leading dot there:
    // ".csv" gives ".csv-uebungen". A dot before the last slash belongs to a directory:
    // "a.b/klasse" gives "a.b/klasse-uebungen".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return csv + "-uebungen";
    return csv.substr(0, dot) + "-uebungen" + csv.substr(dot);
}

namespace {

// A name added here also needs its own branch below, or its value ends up in html.
const char *const ValuedOptions[] = {"--text", "--seit", "--name", "--csv", "--html", "--kurs"};

bool Fail(std::string &error, const std::string &text) {
    error = text;
    return false;
}

} // namespace

bool ParseOptions(int argc, char **argv, Options &o, std::string &error) {
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A lone "-" and an empty argument count as paths, as does everything after "--".
        if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
            o.paths.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a wrong option after --help still fails.
            o.help = true;
            continue;
        }
        if (arg == "--csv-punkt") {
            o.csvPoint = true;
            continue;
        }
        std::string key = arg, value;
        bool inline_ = false;
        // Only the first "=" splits: "--text=a=b" gives the value "a=b".
        if (size_t eq = arg.find('='); eq != std::string::npos) {
            key = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inline_ = true;
        }
        bool known = false;
        for (const char *v : ValuedOptions) known = known || key == v;
        if (!known) return Fail(error, "unbekannte Option „" + arg + "“");
        if (!inline_) {
            if (i + 1 >= argc) return Fail(error, "bei „" + key + "“ fehlt der Wert");
            // The next argument is taken whatever it looks like, even with a leading dash, and the
            // loop then skips it.
            value = argv[++i];
        }
        if (value.empty()) return Fail(error, "bei „" + key + "“ fehlt der Wert");
        if (key == "--seit") {
            if (!ParseDate(value, o.filter.seit))
                return Fail(error, "„" + value + "“ ist kein Datum (TT.MM.JJJJ oder JJJJ-MM-TT)");
        } else if (key == "--text") {
            o.filter.text = value;
        } else if (key == "--name") {
            o.name = value;
        } else if (key == "--kurs") {
            o.course = value;
        } else if (key == "--csv") {
            o.csv = value;
        } else {
            o.html = value;
        }
    }
    // Runs after the loop, so callers find at least one path on success.
    if (o.paths.empty()) o.paths.push_back(".");
    return true;
}
