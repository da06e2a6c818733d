// The configuration menu (with -c): its entries, its check marks from the
// settings and back (settings.cpp), and its commands.
#include "configmenu.h"

#include <string>

#include "commands.h"
#include "config.h"
#include "console.h"
#include "druckert.h"
#include "filereq.h"
#include "mainmenu.h"
#include "menue.h"
#include "platform.h"
#include "request.h"
#include "settings.h"
#include "texts.h"

// Builds the configuration menu and carries out three of its commands. The entries hold only
// command codes, so the functions here run when those codes are dispatched elsewhere. They work
// directly on shared state: the menu chain in HauptMenue, TheSettings and PrinterName. Nothing
// here writes a configuration file.
void ChooseVMTDir() {
    ShownCursor cursor;
    char path[256];
    // Works on a copy, so a cancelled or refused choice leaves the setting as it was.
    strlcopy(path, TheSettings.VMTDir, sizeof path);
    char name[FR_NAMELEN] = "";
    char wc[15] = "*.*";
    // The restriction is masked out for this one request only; FileReqFlags itself keeps it.
    if (FileReq("W\x84hlen Sie das Velmor-Verzeichnis", path, name, wc, TheSettings.FileReqFlags & ~FR_RESTRICTED)) {
        // The separator goes on before the length check, so the size tested is that of the string
        // finally stored.
        std::string dir = WithSeparator(path);
        if (!RefusePath(dir, sizeof TheSettings.VMTDir)) strlcopy(TheSettings.VMTDir, dir.c_str(), sizeof TheSettings.VMTDir);
    } else {
        Request("", "\n Verzeichnisauswahl abgebrochen! \n", " OK ");
    }
}

void SetUpConfigMenu() {
    const std::string rule(30, '\xC4');
    HauptMenue = AppendMenu(HauptMenue, " Konfiguration ");
    // All the toggles share Cmd::ConfigMarks, so the command alone does not tell which mark was
    // switched.
    for (const MenuEntry &e : {
             MenuEntry{"Speichern", MI_INACTIVE, nullptr, Cmd::None},
             MenuEntry{"    Abfrage", MI_TOGGLE, "Sicherheitsabfrage vor Speichern", Cmd::ConfigMarks},
             MenuEntry{"    Anh\x84ngen", MI_TOGGLE, "Text an bestehende Datei anf\x81gen", Cmd::ConfigMarks},
             MenuEntry{"    Name abfragen", MI_TOGGLE, "Name der zu speichernden Datei abfragen", Cmd::ConfigMarks},
             MenuEntry{"    letzte 2 Texte", MI_TOGGLE, "Zus\x84tzlich auch vorher bearbeiteten Text speichern", Cmd::ConfigMarks},
             MenuEntry{"  Monochrom", MI_TOGGLE, "Bildschirmfarben f\x81r monochrome Monitore einstellen", Cmd::ConfigMarks},
             MenuEntry{"  Voller Dateirequester", MI_TOGGLE, "Erlauben von beliebiger Datei- und Verzeichniswahl", Cmd::ConfigMarks},
             MenuEntry{"  Zeilenlineal", MI_TOGGLE, "Zeilenlineal ein- oder ausblenden", Cmd::ConfigMarks},
             MenuEntry{"Velmor-Verzeichnis", 0, "Hauptverzeichnis von Velmor festlegen", Cmd::ExerciseDir},
             MenuEntry{"Druck-Datei", 0, "Auswahl des Ger\x84tes bzw. der Datei in die gedruckt wird", Cmd::PrintDestination},
             MenuEntry{rule.c_str(), MI_INACTIVE, nullptr, Cmd::None},
             MenuEntry{"Konfiguration laden", 0, "Letzte gespeicherte Konfiguration wiederherstellen", Cmd::LoadConfig},
             MenuEntry{"Konfiguration lokal speichern", 0, "Als Konfiguration im aktuellen Verzeichnis abspeichern", Cmd::SaveConfigLocal},
             MenuEntry{"Konfiguration global speichern", 0,
                   "Als Standard-Konfiguration im Velmor-Verzeichnis abspeichern", Cmd::SaveConfigGlobal},
         })
        AddMenuEntry(e);
    // Comes last because the marks belong to entries that must already be in the menu.
    SetFlagsConfigMenu();
}

void AskPrintDestination() {
    // PrinterName is handed over itself, not a copy, and the result of the request is not looked
    // at.
    StringRequest("",
                  "\n  Bitte geben Sie an, auf welchem Ger\x84t  \n  bzw. in welche Datei gedruckt werden  \n"
                  "  soll:\n\n",
                  PrinterName, sizeof PrinterName);
}

void LoadLocalConfig() {
    // The bare name is looked up in the current directory. ReadConfig reports nothing itself and
    // changes nothing on failure, hence the message here.
    if (!ReadConfig("velmor.cfg"))
        Request(" Problem ", "\n  Konnte Konfigurationsdatei  \n  velmor.cfg nicht lesen!  \n\n", " OK ");
}
