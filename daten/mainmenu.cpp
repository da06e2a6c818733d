// The main menu: the command menu and, in its check marks, the store of
// every exercise setting.
#include <string>

#include "progress.h"
#include "velmor20.h"

namespace {

// One entry of the tree as built: title, flags, help text.
struct Entry {
    const char *title;
    int flags;
    const char *help;
};

void AddItem(const Entry &e) {
    AppendMenuItem(HauptMenue, e.title, e.flags, 0);
    if (e.help) AddHelp(HauptMenue, e.help);
}

void AddSubItems(std::initializer_list<Entry> subs) {
    for (const Entry &e : subs) {
        AppendSubItem(HauptMenue, e.title, e.flags, 0);
        if (e.help) AddHelp(HauptMenue, e.help);
    }
}

// Six choices "0" to "5", the first checked.
void AddZeroToFive() {
    AddSubItems({{"   0  ", 0x30, nullptr}, {"   1  ", 0x20, nullptr}, {"   2  ", 0x20, nullptr},
                 {"   3  ", 0x20, nullptr}, {"   4  ", 0x20, nullptr}, {"   5  ", 0x20, nullptr}});
}

void AddFileMenu() {
    HauptMenue = AppendMenu(HauptMenue, " Datei ");
    for (const Entry &e : {
             Entry{"\x9A" "bung laden        F2", 0, "Laden einer neuen \x9A" "bung"},
             Entry{"Ergebnis speichern F3", 0x01, "Ge\x81" "bten Text mit Auswertung speichern"},
             Entry{"Ergebnis drucken   F4", 0x01, "Ge\x81" "bten Text mit Auswertung ausdrucken"},
             Entry{"Druckertreiber laden", 0, "anderen Druckertreiber benutzen"},
             Entry{"Hilfe              F1", 0, "Hilfe \x81" "ber die Benutzung des Programms"},
             Entry{"\x9A" "bers Programm", 0, nullptr},
             Entry{nullptr, 0x01, nullptr},
             Entry{"Verlassen          F8", 0, "Beenden des Programms"},
         })
        AddItem(e);
}

void AddEditMenu() {
    HauptMenue = AppendMenu(HauptMenue, " Bearbeiten ");
    AddItem({"\x9A" "bung starten        F5", 0x01,
             "\x9A" "bung beginnen (Einstellungen: Korrektur, Block und Abschreiben)"});
    AddItem({"Laufschrift starten  F6", 0x01,
             "\x9A" "bung im Laufschriftmodus beginnen (Einstellung: Laufschrift-Tempo)"});
}

void AddSettingsMenu() {
    const std::string rule(22, '\xC4');
    HauptMenue = AppendMenu(HauptMenue, " Einstellungen ");
    AddItem({"  Nur Abschreiben", 0x08, "Bei Fehlern mu\xE1 die Zeile (bzw. der Block) nicht wiederholt werden"});
    AddItem({"  Blockschreiben", 0x08, "Bei Fehlern mu\xE1 der gesamte Block wiederholt werden"});
    AddItem({"  Mit Korrektur", 0x08, "Vor dem Zeilenende kann noch mit der Backspace-Taste korrigiert werden"});
    AddItem({"  10-Minuten-Abschrift", 0x08, "Die \x9A" "bung bricht automatisch nach 10 Minuten ab"});
    AddItem({rule.c_str(), 0x01, nullptr});
    AddItem({"maximale Fehler", 0, "Anzahl der Fehler, ab der die Zeile (der Block) wiederholt werden mu\xE1"});
    AddZeroToFive();
    AddItem({"Zeilenwiederholungen", 0, "Wie oft mu\xE1 die Zeile in einem Block wiederholt werden"});
    AddZeroToFive();
    AddItem({"Laufschrift-Tempo", 0, "Die Geschwindigkeit, in der bei Laufschrift der Text vorbeil\x84uft"});
    AddSubItems({{"   60  ", 0x30, nullptr}, {"   80  ", 0x20, nullptr}, {"  100  ", 0x20, nullptr},
                 {"  120 ", 0x20, nullptr}, {"  140 ", 0x20, nullptr}, {"  160 ", 0x20, nullptr},
                 {"  180 ", 0x20, nullptr}, {"  200 ", 0x20, nullptr}, {"  220 ", 0x20, nullptr},
                 {"  240 ", 0x20, nullptr}, {"  260 ", 0x20, nullptr}, {"  280 ", 0x20, nullptr},
                 {"  300 ", 0x20, nullptr}});
    AddItem({rule.c_str(), 0x01, nullptr});
    AddItem({"Zeilenende", 0, "Mu\xE1 als letztes Zeichen einer Zeile ein Leerzeichen oder Return stehen"});
    AddSubItems({{"  Leerzeichen", 0x30, nullptr}, {"  Return-Taste", 0x20, nullptr}});
    AddItem({"Tastenfeld", 0, "Wie soll die Tastatur angezeigt werden"});
    AddSubItems({{"  Aus", 0x30, "Keine Tastatur anzeigen"},
                 {"  Ein", 0x20, "Tastatur anzeigen"},
                 {"  Alles", 0x20, "Tastatur je nach Finger farbig unterlegt darstellen"}});
}

} // namespace

void SetUpMenu() {
    AddFileMenu();
    AddEditMenu();
    AddSettingsMenu();
    MENU_FLAGS = 194;
    MENU_HELP_X = 1;
    MENU_HELP_Y = 25;
    MENU_HELP_W = 79;
    MENU_HELP_H = 1;
}

void SetUpConfigMenu() {
    const std::string rule(30, '\xC4');
    HauptMenue = AppendMenu(HauptMenue, " Konfiguration ");
    for (const Entry &e : {
             Entry{"Speichern", 0x01, nullptr},
             Entry{"    Abfrage", 0x08, "Sicherheitsabfrage vor Speichern"},
             Entry{"    Anh\x84ngen", 0x08, "Text an bestehende Datei anf\x81gen"},
             Entry{"    Name abfragen", 0x08, "Name der zu speichernden Datei abfragen"},
             Entry{"    letzte 2 Texte", 0x08, "Zus\x84tzlich auch vorher bearbeiteten Text speichern"},
             Entry{"  Monochrom", 0x08, "Bildschirmfarben f\x81r monochrome Monitore einstellen"},
             Entry{"  Voller Dateirequester", 0x08, "Erlauben von beliebiger Datei- und Verzeichniswahl"},
             Entry{"  Zeilenlineal", 0x08, "Zeilenlineal ein- oder ausblenden"},
             Entry{"Velmor-Verzeichnis", 0, "Hauptverzeichnis von Velmor festlegen"},
             Entry{"Druck-Datei", 0, "Auswahl des Ger\x84tes bzw. der Datei in die gedruckt wird"},
             Entry{rule.c_str(), 0x01, nullptr},
             Entry{"Konfiguration laden", 0, "Letzte gespeicherte Konfiguration wiederherstellen"},
             Entry{"Konfiguration lokal speichern", 0, "Als Konfiguration im aktuellen Verzeichnis abspeichern"},
             Entry{"Konfiguration global speichern", 0,
                   "Als Standard-Konfiguration im Velmor-Verzeichnis abspeichern"},
         })
        AddItem(e);
    SetFlagsConfigMenu();
}

void SetFlagsConfigMenu() {
    const bool checked[] = {
        (Flags & FL_NOASK) != 0,  (Flags & FL_APPEND) != 0, (Flags & FL_ASKNAME) != 0,
        (Flags & FL_TWOTEXTS) != 0, (Flags & FL_MONO) != 0, (FileReqFlags & 0x20) == 0,
        (Flags & FL_RULER) != 0,
    };
    for (int item = 2; item <= 8; ++item) {
        MenuClearFlag(HauptMenue, 4, item, 0, MI_CHECKED);
        if (checked[item - 2]) MenuSetFlag(HauptMenue, 4, item, 0, MI_CHECKED);
    }
}

void DoColorMono() {
    bool mono = (Flags & FL_MONO) != 0;
    MENU_BORDER_COLOR = 15;
    MENU_TEXT_COLOR = 0;
    MENU_INACTIVE_COLOR = mono ? 15 : 8;
    MENU_BACKGROUND_COLOR = 7;
    MENU_ACTIVE_COLOR = mono ? 15 : 14;
    MENU_ACTIVE_BACK = mono ? 0 : 1;
}

int DoAllMenu() {
    int men = 0, it = 0, sub = 0;
    if (GetMenu(HauptMenue, &men, &it, &sub) == 13) return OnMenu(men, it, sub);
    Redraw(2);
    return 0;
}

int OnMenu(int men, int it, int) {
    Redraw(1);
    if (men == 1) {
        switch (it) {
        case 1:
            _setcursortype(2);
            LoadText();
            _setcursortype(0);
            break;
        case 2:
            _setcursortype(2);
            SaveText();
            _setcursortype(0);
            break;
        case 3: PrintText(); break;
        case 4:
            _setcursortype(2);
            LoadPrinter();
            _setcursortype(0);
            break;
        case 5: Help(); break;
        case 6: About(); break;
        case 8:
            if (LeaveReally() == 1) return 1;
            break;
        default: break;
        }
    } else if (men == 2) {
        _setcursortype(2);
        if (it == 1) StartText(0);
        if (it == 2) StartLaufschrift();
        _setcursortype(0);
    } else if (men == ProgressMenuNr) {
        ProgressCommand(it);
    } else if (men == 4) {
        ConfigMenu(it);
    }
    Redraw(2);
    return 0;
}
