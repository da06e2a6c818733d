// The configuration menu (with -c): its entries, its check marks from the
// settings and back (settings.cpp), and its commands.
#include <string>

#include "console.h"
#include "filereq.h"
#include "settings.h"
#include "velmor20.h"

namespace {

void ChooseVMTDir() {
    ShownCursor cursor;
    char path[256];
    strlcopy(path, VMTDir, sizeof path);
    char name[FR_NAMELEN] = "";
    char wc[15] = "*.*";
    if (FileReq("W\x84hlen Sie das Velmor-Verzeichnis", path, name, wc, TheSettings.FileReqFlags & ~FR_RESTRICTED)) {
        std::string dir = WithSeparator(path);
        if (!RefusePath(dir, sizeof VMTDir)) strlcopy(VMTDir, dir.c_str(), sizeof VMTDir);
    } else {
        Request("", "\n Verzeichnisauswahl abgebrochen! \n", " OK ");
    }
}

} // namespace

void SetUpConfigMenu() {
    const std::string rule(30, '\xC4');
    HauptMenue = AppendMenu(HauptMenue, " Konfiguration ");
    for (const MenuEntry &e : {
             MenuEntry{"Speichern", MI_INACTIVE, nullptr},
             MenuEntry{"    Abfrage", MI_TOGGLE, "Sicherheitsabfrage vor Speichern"},
             MenuEntry{"    Anh\x84ngen", MI_TOGGLE, "Text an bestehende Datei anf\x81gen"},
             MenuEntry{"    Name abfragen", MI_TOGGLE, "Name der zu speichernden Datei abfragen"},
             MenuEntry{"    letzte 2 Texte", MI_TOGGLE, "Zus\x84tzlich auch vorher bearbeiteten Text speichern"},
             MenuEntry{"  Monochrom", MI_TOGGLE, "Bildschirmfarben f\x81r monochrome Monitore einstellen"},
             MenuEntry{"  Voller Dateirequester", MI_TOGGLE, "Erlauben von beliebiger Datei- und Verzeichniswahl"},
             MenuEntry{"  Zeilenlineal", MI_TOGGLE, "Zeilenlineal ein- oder ausblenden"},
             MenuEntry{"Velmor-Verzeichnis", 0, "Hauptverzeichnis von Velmor festlegen"},
             MenuEntry{"Druck-Datei", 0, "Auswahl des Ger\x84tes bzw. der Datei in die gedruckt wird"},
             MenuEntry{rule.c_str(), MI_INACTIVE, nullptr},
             MenuEntry{"Konfiguration laden", 0, "Letzte gespeicherte Konfiguration wiederherstellen"},
             MenuEntry{"Konfiguration lokal speichern", 0, "Als Konfiguration im aktuellen Verzeichnis abspeichern"},
             MenuEntry{"Konfiguration global speichern", 0,
                   "Als Standard-Konfiguration im Velmor-Verzeichnis abspeichern"},
         })
        AddMenuEntry(e);
    SetFlagsConfigMenu();
}

void ConfigMenu(int item) {
    TakeConfigMarks();
    switch (item) {
    case CONF_VMTDIR: ChooseVMTDir(); break;
    case CONF_PRINTER:
        StringRequest("",
                      "\n  Bitte geben Sie an, auf welchem Ger\x84t  \n  bzw. in welche Datei gedruckt werden  \n"
                      "  soll:\n\n",
                      PrinterName, sizeof PrinterName);
        break;
    case CONF_LOAD:
        if (!ReadConfig("velmor.cfg"))
            Request(" Problem ", "\n  Konnte Konfigurationsdatei  \n  velmor.cfg nicht lesen!  \n\n", " OK ");
        break;
    case CONF_SAVE_LOCAL: SaveConfig("velmor.cfg"); break;
    case CONF_SAVE_GLOBAL: SaveConfig(GlobalConfigPath().c_str()); break;
    default: break;
    }
}
