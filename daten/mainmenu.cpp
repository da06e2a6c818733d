// The main menu: the command menu and, in its check marks, the store of
// every exercise setting.
#include "mainmenu.h"

#include <string>

#include "commands.h"
#include "mainscreen.h"
#include "menue.h"

// AddHelp and NoteCommandPlace are not told which entry they are for, so both have to follow the
// append directly, before another entry is added. An entry with Cmd::None leaves no place behind.
void AddMenuEntry(const MenuEntry &e) {
    AppendMenuItem(HauptMenue, e.title, e.flags, 0);
    if (e.help) AddHelp(HauptMenue, e.help);
    if (e.cmd != Cmd::None) NoteCommandPlace(e.cmd);
}

namespace {

// The first member of a group: checked when the menu is built.
constexpr int CHECKED_MEMBER = MI_GROUP | MI_CHECKED;

// Hangs the choices under the entry appended last, so the call must come right after that entry's
// AddMenuEntry. The cmd field is ignored here: a command given to a sub item would never be noted.
void AddSubItems(std::initializer_list<MenuEntry> subs) {
    for (const MenuEntry &e : subs) {
        AppendSubItem(HauptMenue, e.title, e.flags, 0);
        if (e.help) AddHelp(HauptMenue, e.help);
    }
}

// Six choices "0" to "5", the first checked.
void AddZeroToFive() {
    // Just one member starts checked, so the group has a definite value from the start, here 0.
    AddSubItems({{"   0  ", CHECKED_MEMBER, nullptr, Cmd::None}, {"   1  ", MI_GROUP, nullptr, Cmd::None}, {"   2  ", MI_GROUP, nullptr, Cmd::None},
                 {"   3  ", MI_GROUP, nullptr, Cmd::None}, {"   4  ", MI_GROUP, nullptr, Cmd::None}, {"   5  ", MI_GROUP, nullptr, Cmd::None}});
}

void AddFileMenu() {
    HauptMenue = AppendMenu(HauptMenue, " Datei ");
    for (const MenuEntry &e : {
             // The literals are split after \x9A and \x81 because a hex escape takes in every hex
             // digit that follows: in "\x9A" "bung" the b would otherwise become part of the
             // character code.
             MenuEntry{"\x9A" "bung laden        F2", 0, "Laden einer neuen \x9A" "bung", Cmd::LoadText},
             MenuEntry{"Ergebnis speichern F3", MI_INACTIVE, "Ge\x81" "bten Text mit Auswertung speichern", Cmd::SaveResult},
             MenuEntry{"Ergebnis drucken   F4", MI_INACTIVE, "Ge\x81" "bten Text mit Auswertung ausdrucken", Cmd::PrintResult},
             MenuEntry{"Druckertreiber laden", 0, "anderen Druckertreiber benutzen", Cmd::LoadDriver},
             MenuEntry{"Hilfe              F1", 0, "Hilfe \x81" "ber die Benutzung des Programms", Cmd::Help},
             MenuEntry{"\x9A" "bers Programm", 0, nullptr, Cmd::About},
             MenuEntry{nullptr, MI_INACTIVE, nullptr, Cmd::None},
             MenuEntry{"Verlassen          F8", 0, "Beenden des Programms", Cmd::Leave},
         })
        AddMenuEntry(e);
}

void AddEditMenu() {
    HauptMenue = AppendMenu(HauptMenue, " Bearbeiten ");
    AddMenuEntry({"\x9A" "bung starten        F5", 0x01,
             "\x9A" "bung beginnen (Einstellungen: Korrektur, Block und Abschreiben)", Cmd::StartTyping});
    AddMenuEntry({"Laufschrift starten  F6", MI_INACTIVE,
             "\x9A" "bung im Laufschriftmodus beginnen (Einstellung: Laufschrift-Tempo)", Cmd::StartRunning});
}

void AddSettingsMenu() {
    // 22 columns, as wide as the longest title of this menu, "  10-Minuten-Abschrift" with its two
    // leading blanks.
    const std::string rule(22, '\xC4');
    HauptMenue = AppendMenu(HauptMenue, " Einstellungen ");
    // The toggles here carry Cmd::None because the check mark itself is the setting; no command
    // has to run when one is switched.
    AddMenuEntry({"  Nur Abschreiben", MI_TOGGLE, "Bei Fehlern mu\xE1 die Zeile (bzw. der Block) nicht wiederholt werden", Cmd::None});
    AddMenuEntry({"  Blockschreiben", MI_TOGGLE, "Bei Fehlern mu\xE1 der gesamte Block wiederholt werden", Cmd::None});
    AddMenuEntry({"  Mit Korrektur", MI_TOGGLE, "Vor dem Zeilenende kann noch mit der Backspace-Taste korrigiert werden", Cmd::None});
    AddMenuEntry({"  10-Minuten-Abschrift", MI_TOGGLE, "Die \x9A" "bung bricht automatisch nach 10 Minuten ab", Cmd::None});
    AddMenuEntry({rule.c_str(), MI_INACTIVE, nullptr, Cmd::None});
    AddMenuEntry({"maximale Fehler", 0, "Anzahl der Fehler, ab der die Zeile (der Block) wiederholt werden mu\xE1", Cmd::None});
    AddZeroToFive();
    AddMenuEntry({"Zeilenwiederholungen", 0, "Wie oft mu\xE1 die Zeile in einem Block wiederholt werden", Cmd::None});
    AddZeroToFive();
    AddMenuEntry({"Laufschrift-Tempo", 0, "Die Geschwindigkeit, in der bei Laufschrift der Text vorbeil\x84uft", Cmd::None});
    // Thirteen choices in steps of 20: counted from 0, choice n is titled 60 + 20 * n, so choice 3
    // reads 120 and choice 12 reads 300.
    AddSubItems({{"   60  ", CHECKED_MEMBER, nullptr, Cmd::None}, {"   80  ", MI_GROUP, nullptr, Cmd::None}, {"  100  ", MI_GROUP, nullptr, Cmd::None},
                 {"  120 ", MI_GROUP, nullptr, Cmd::None}, {"  140 ", MI_GROUP, nullptr, Cmd::None}, {"  160 ", MI_GROUP, nullptr, Cmd::None},
                 {"  180 ", MI_GROUP, nullptr, Cmd::None}, {"  200 ", MI_GROUP, nullptr, Cmd::None}, {"  220 ", MI_GROUP, nullptr, Cmd::None},
                 {"  240 ", MI_GROUP, nullptr, Cmd::None}, {"  260 ", MI_GROUP, nullptr, Cmd::None}, {"  280 ", MI_GROUP, nullptr, Cmd::None},
                 {"  300 ", MI_GROUP, nullptr, Cmd::None}});
    AddMenuEntry({rule.c_str(), MI_INACTIVE, nullptr, Cmd::None});
    AddMenuEntry({"Zeilenende", 0, "Mu\xE1 als letztes Zeichen einer Zeile ein Leerzeichen oder Return stehen", Cmd::None});
    AddSubItems({{"  Leerzeichen", CHECKED_MEMBER, nullptr, Cmd::None}, {"  Return-Taste", MI_GROUP, nullptr, Cmd::None}});
    AddMenuEntry({"Tastenfeld", 0, "Wie soll die Tastatur angezeigt werden", Cmd::None});
    AddSubItems({{"  Aus", CHECKED_MEMBER, "Keine Tastatur anzeigen", Cmd::None},
                 {"  Ein", MI_GROUP, "Tastatur anzeigen", Cmd::None},
                 {"  Alles", MI_GROUP, "Tastatur je nach Finger farbig unterlegt darstellen", Cmd::None}});
}

} // namespace

void SetUpMenu() {
    // Has to come before the menus are built, since AddMenuEntry notes the places while building;
    // called later, it would wipe them. The order of the three calls below fixes the menus' order
    // in the bar.
    ForgetCommandPlaces();
    AddFileMenu();
    AddEditMenu();
    AddSettingsMenu();
    MENU_FLAGS = MF_KEYS | MF_ARROWS | MF_HELP;
    // The help line takes row 25, the same row in which ShowName puts the hint and the names. That
    // is why the bottom row is drawn anew once the menu closes.
    MENU_HELP_X = 1;
    MENU_HELP_Y = 25;
    MENU_HELP_W = 79;
    MENU_HELP_H = 1;
}

int DoAllMenu() {
    int men = 0, it = 0, sub = 0;
    // 13 is the Enter key: a choice was made, and OnMenu does the redrawing. Any other result
    // closes the menu without a command, and only the screen is restored.
    if (GetMenu(HauptMenue, &men, &it, &sub) == 13) return OnMenu(men, it, sub);
    Redraw(BOTTOM_MENU);
    return 0;
}

// The sub item is left unnamed because the command is looked up by menu and entry alone.
int OnMenu(int men, int it, int) {
    // Clears away the open menu and its hint before the command runs, so that the command starts
    // on a whole main screen.
    Redraw(BOTTOM_PLAIN);
    if (const Command *c = MenuCommand(men, it)) {
        // When the command asks to leave, the redraw below is skipped. An entry without a command
        // falls through to it and returns 0.
        if (Carry(*c, Via::Menu)) return 1;
    }
    Redraw(BOTTOM_MENU);
    return 0;
}
