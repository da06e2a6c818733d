#include <string>
#include <vector>

#include "cp437.h"
#include "trainer_fixture.h"

namespace {

class MainMenuTest : public TrainerTest {};

// One entry as the learner sees it (UTF-8; null: none).
struct Expected {
    int men, it, sub;
    const char *title;
    int flags;
    const char *help;
};

const std::string Rule22 = std::string(22, '\xC4');
const std::string Rule30 = std::string(30, '\xC4');

const Expected Tree[] = {
    {1, 0, 0, " Datei ", 0, nullptr},
    {1, 1, 0, "Übung laden        F2", 0, "Laden einer neuen Übung"},
    {1, 2, 0, "Ergebnis speichern F3", 1, "Geübten Text mit Auswertung speichern"},
    {1, 3, 0, "Ergebnis drucken   F4", 1, "Geübten Text mit Auswertung ausdrucken"},
    {1, 4, 0, "Druckertreiber laden", 0, "anderen Druckertreiber benutzen"},
    {1, 5, 0, "Hilfe              F1", 0, "Hilfe über die Benutzung des Programms"},
    {1, 6, 0, "Übers Programm", 0, nullptr},
    {1, 7, 0, nullptr, 1, nullptr},
    {1, 8, 0, "Verlassen          F8", 0, "Beenden des Programms"},
    {2, 0, 0, " Bearbeiten ", 0, nullptr},
    {2, 1, 0, "Übung starten        F5", 1, "Übung beginnen (Einstellungen: Korrektur, Block und Abschreiben)"},
    {2, 2, 0, "Laufschrift starten  F6", 1, "Übung im Laufschriftmodus beginnen (Einstellung: Laufschrift-Tempo)"},
    {3, 0, 0, " Einstellungen ", 0, nullptr},
    {3, 1, 0, "  Nur Abschreiben", 8, "Bei Fehlern muß die Zeile (bzw. der Block) nicht wiederholt werden"},
    {3, 2, 0, "  Blockschreiben", 8, "Bei Fehlern muß der gesamte Block wiederholt werden"},
    {3, 3, 0, "  Mit Korrektur", 8, "Vor dem Zeilenende kann noch mit der Backspace-Taste korrigiert werden"},
    {3, 4, 0, "  10-Minuten-Abschrift", 8, "Die Übung bricht automatisch nach 10 Minuten ab"},
    {3, 5, 0, "──────────────────────", 1, nullptr},
    {3, 6, 0, "maximale Fehler", 0, "Anzahl der Fehler, ab der die Zeile (der Block) wiederholt werden muß"},
    {3, 7, 0, "Zeilenwiederholungen", 0, "Wie oft muß die Zeile in einem Block wiederholt werden"},
    {3, 8, 0, "Laufschrift-Tempo", 0, "Die Geschwindigkeit, in der bei Laufschrift der Text vorbeiläuft"},
    {3, 9, 0, "──────────────────────", 1, nullptr},
    {3, 10, 0, "Zeilenende", 0, "Muß als letztes Zeichen einer Zeile ein Leerzeichen oder Return stehen"},
    {3, 10, 1, "  Leerzeichen", 0x30, nullptr},
    {3, 10, 2, "  Return-Taste", 0x20, nullptr},
    {3, 11, 0, "Tastenfeld", 0, "Wie soll die Tastatur angezeigt werden"},
    {3, 11, 1, "  Aus", 0x30, "Keine Tastatur anzeigen"},
    {3, 11, 2, "  Ein", 0x20, "Tastatur anzeigen"},
    {3, 11, 3, "  Alles", 0x20, "Tastatur je nach Finger farbig unterlegt darstellen"},
};

const Expected ConfigTree[] = {
    {4, 0, 0, " Konfiguration ", 0, nullptr},
    {4, 1, 0, "Speichern", 1, nullptr},
    {4, 2, 0, "    Abfrage", 8, "Sicherheitsabfrage vor Speichern"},
    {4, 3, 0, "    Anhängen", 8, "Text an bestehende Datei anfügen"},
    {4, 4, 0, "    Name abfragen", 8, "Name der zu speichernden Datei abfragen"},
    {4, 5, 0, "    letzte 2 Texte", 8, "Zusätzlich auch vorher bearbeiteten Text speichern"},
    {4, 6, 0, "  Monochrom", 8, "Bildschirmfarben für monochrome Monitore einstellen"},
    {4, 7, 0, "  Voller Dateirequester", 8, "Erlauben von beliebiger Datei- und Verzeichniswahl"},
    {4, 8, 0, "  Zeilenlineal", 0x18, "Zeilenlineal ein- oder ausblenden"},
    {4, 9, 0, "Velmor-Verzeichnis", 0, "Hauptverzeichnis von Velmor festlegen"},
    {4, 10, 0, "Druck-Datei", 0, "Auswahl des Gerätes bzw. der Datei in die gedruckt wird"},
    {4, 11, 0, "──────────────────────────────", 1, nullptr},
    {4, 12, 0, "Konfiguration laden", 0, "Letzte gespeicherte Konfiguration wiederherstellen"},
    {4, 13, 0, "Konfiguration lokal speichern", 0, "Als Konfiguration im aktuellen Verzeichnis abspeichern"},
    {4, 14, 0, "Konfiguration global speichern", 0, "Als Standard-Konfiguration im Velmor-Verzeichnis abspeichern"},
};

std::string Text(const char *s) { return s ? s : "(none)"; }

void CheckEntries(const Expected *begin, const Expected *end) {
    for (const Expected *e = begin; e != end; ++e) {
        void *p = MenuAddress(HauptMenue, e->men, e->it, e->sub);
        ASSERT_NE(p, nullptr) << e->men << "," << e->it << "," << e->sub;
        const char *title = e->it < 1 ? static_cast<Menu *>(p)->Title : static_cast<MenuItem *>(p)->Title;
        const char *help = e->it < 1 ? static_cast<Menu *>(p)->Help : static_cast<MenuItem *>(p)->Help;
        std::string where = std::to_string(e->men) + "," + std::to_string(e->it) + "," + std::to_string(e->sub);
        EXPECT_EQ(Text(title), e->title ? Utf8ToCp437(e->title) : "(none)") << where;
        EXPECT_EQ(Text(help), e->help ? Utf8ToCp437(e->help) : "(none)") << where;
        EXPECT_EQ(MenuFlags(HauptMenue, e->men, e->it, e->sub), e->flags) << where;
        if (e->it >= 1) {
            EXPECT_EQ(static_cast<MenuItem *>(p)->Key, 0) << where;
        }
    }
}

// Titles of the sub-items of (men, it).
std::vector<std::string> SubTitles(int men, int it) {
    std::vector<std::string> v;
    for (auto *s = static_cast<MenuItem *>(MenuAddress(HauptMenue, men, it, 0))->SubItem; s; s = s->Next)
        v.push_back(std::string(s->Title) + "/" + std::to_string(s->Flags));
    return v;
}

TEST_F(MainMenuTest, TreeHoldsEveryEntryWithItsFlagsAndHelp) {
    SetUpMenu();
    CheckEntries(std::begin(Tree), std::end(Tree));
    EXPECT_EQ(MenuAddress(HauptMenue, 1, 9, 0), nullptr);
    EXPECT_EQ(MenuAddress(HauptMenue, 3, 12, 0), nullptr);
    EXPECT_EQ(MenuAddress(HauptMenue, 4, 0, 0), nullptr);
    const std::vector<std::string> zeroToFive = {"   0  /48", "   1  /32", "   2  /32", "   3  /32", "   4  /32", "   5  /32"};
    EXPECT_EQ(SubTitles(3, 6), zeroToFive);
    EXPECT_EQ(SubTitles(3, 7), zeroToFive);
    EXPECT_EQ(SubTitles(3, 8), (std::vector<std::string>{
        "   60  /48", "   80  /32", "  100  /32", "  120 /32", "  140 /32", "  160 /32", "  180 /32",
        "  200 /32", "  220 /32", "  240 /32", "  260 /32", "  280 /32", "  300 /32"}));
    for (int it : {6, 7, 8})
        for (auto *s = static_cast<MenuItem *>(MenuAddress(HauptMenue, 3, it, 0))->SubItem; s; s = s->Next)
            EXPECT_EQ(s->Help, nullptr);
}

TEST_F(MainMenuTest, SettingsReadAsTheirDefaults) {
    SetUpMenu();
    EXPECT_EQ(MenuChecked(HauptMenue, 3, 6), 1);
    EXPECT_EQ(MenuChecked(HauptMenue, 3, 7), 1);
    EXPECT_EQ(MenuChecked(HauptMenue, 3, 8), 1);
    EXPECT_EQ(MenuChecked(HauptMenue, 3, 10), 1);
    EXPECT_EQ(MenuChecked(HauptMenue, 3, 11), 1);
}

TEST_F(MainMenuTest, MenuSettingsAndHelpArea) {
    SetUpMenu();
    EXPECT_EQ(MENU_FLAGS, 194);
    EXPECT_EQ(MENU_HELP_X, 1);
    EXPECT_EQ(MENU_HELP_Y, 25);
    EXPECT_EQ(MENU_HELP_W, 79);
    EXPECT_EQ(MENU_HELP_H, 1);
    auto *m = static_cast<Menu *>(MenuAddress(HauptMenue, 3, 0, 0));
    EXPECT_EQ(m->LeftEdge, 19);
}

TEST_F(MainMenuTest, ConfigMenuMirrorsTheSwitches) {
    SetUpMenu();
    SetUpConfigMenu();
    CheckEntries(std::begin(ConfigTree), std::end(ConfigTree));
    EXPECT_EQ(static_cast<Menu *>(MenuAddress(HauptMenue, 4, 0, 0))->LeftEdge, 34);

    struct Mirror {
        int flags, fileReqFlags;
        int checked;  // bit k-2 set when item k is checked
    };
    const Mirror cases[] = {
        {0x10, 0x24, 0x40}, {0x01, 0x24, 0x01}, {0x04, 0x24, 0x02}, {0x08, 0x24, 0x04},
        {0x20, 0x24, 0x08}, {0x02, 0x24, 0x10}, {0x00, 0x04, 0x20}, {0x7F, 0x04, 0x7F},
        {0x40, 0x24, 0x00},
    };
    for (const Mirror &c : cases) {
        Flags = c.flags;
        FileReqFlags = c.fileReqFlags;
        SetFlagsConfigMenu();
        for (int item = 2; item <= 8; ++item)
            EXPECT_EQ((MenuFlags(HauptMenue, 4, item, 0) & MI_CHECKED) != 0, (c.checked >> (item - 2) & 1) != 0)
                << "flags " << c.flags << " item " << item;
    }
}

TEST_F(MainMenuTest, ColourSetsFollowTheMonochromeSwitch) {
    struct Colours {
        int flags, border, text, inactive, back, active, activeBack;
    };
    for (const Colours &c : {Colours{0x10, 15, 0, 8, 7, 14, 1}, Colours{0x12, 15, 0, 15, 7, 15, 0}}) {
        Flags = c.flags;
        DoColorMono();
        EXPECT_EQ(MENU_BORDER_COLOR, c.border);
        EXPECT_EQ(MENU_TEXT_COLOR, c.text);
        EXPECT_EQ(MENU_INACTIVE_COLOR, c.inactive);
        EXPECT_EQ(MENU_BACKGROUND_COLOR, c.back);
        EXPECT_EQ(MENU_ACTIVE_COLOR, c.active);
        EXPECT_EQ(MENU_ACTIVE_BACK, c.activeBack);
    }
}

TEST_F(MainMenuTest, LeavingFromTheMenuAsksFirst) {
    SetUpMenu();
    TestKeys({ExtKey(SC_RIGHT), 13});
    EXPECT_EQ(OnMenu(1, 8, 0), 0);
    TestKeys({13});
    EXPECT_EQ(OnMenu(1, 8, 0), 1);
    EXPECT_EQ(TestKeysLeft(), 0u);
}

TEST_F(MainMenuTest, SettingsChoicesDoNothingButRedraw) {
    SetUpMenu();
    EXPECT_EQ(OnMenu(3, 6, 4), 0);
    EXPECT_EQ(MenuChecked(HauptMenue, 3, 6), 1);
    kbhit();
    EXPECT_EQ(TestText(1, 19, 25), "(Men\x81 mit ESC)     ");
    EXPECT_FALSE(TestScriptExhausted());
}

TEST_F(MainMenuTest, AboutNamesTheVersion) {
    SetUpMenu();
    TestKey(13);
    EXPECT_EQ(OnMenu(1, 6, 0), 0);
    EXPECT_EQ(TestKeysLeft(), 0u);
    EXPECT_TRUE(Shown("    Velmor   Version 2.0"));
}

} // namespace

namespace {

// Frames as the pull-downs draw them, seen while the last key is read.
struct FrameCase {
    const char *what;
    bool configMenu;
    std::initializer_list<int> keys;  // Escape follows
    int left, top, right, bottom;
};

TEST_F(MainMenuTest, PullDownsOpenWhereTheBarPutsThem) {
    const int R = ExtKey(SC_RIGHT), L = ExtKey(SC_LEFT), D = ExtKey(SC_DOWN);
    const FrameCase cases[] = {
        {"Einstellungen", false, {R, R}, 20, 2, 43, 14},
        {"Laufschrift-Tempo", false, {R, R, D, D, D, D, D, D, D, R}, 42, 10, 50, 24},
        {"Konfiguration", true, {L}, 35, 2, 66, 17},
        {"Datei", false, {}, 1, 2, 23, 11},
    };
    for (const FrameCase &c : cases) {
        ResetVelmorState();
        TestReset();
        SetUpMenu();
        if (c.configMenu) SetUpConfigMenu();
        TestKeys(c.keys);
        TestKey(27);
        EXPECT_EQ(DoAllMenu(), 0) << c.what;
        EXPECT_EQ(TestKeysLeft(), 0u) << c.what;
        EXPECT_EQ(TestChar(c.left, c.top), 0xDA) << c.what;
        EXPECT_EQ(TestChar(c.right, c.top), 0xBF) << c.what;
        EXPECT_EQ(TestChar(c.left, c.bottom), 0xC0) << c.what;
        EXPECT_EQ(TestChar(c.right, c.bottom), 0xD9) << c.what;
    }
}

TEST_F(MainMenuTest, HelpLineAndCheckMarksShowInTheSettings) {
    SetUpMenu();
    TestKeys({ExtKey(SC_RIGHT), ExtKey(SC_RIGHT), ' ', 27});
    DoAllMenu();
    EXPECT_EQ(TestText(1, 66, 25), Utf8ToCp437("Bei Fehlern muß die Zeile (bzw. der Block) nicht wiederholt werden"));
    EXPECT_EQ(TestText(21, 38, 3), "\xFB Nur Abschreiben ");
    EXPECT_EQ(MenuFlags(HauptMenue, 3, 1, 0) & MI_CHECKED, MI_CHECKED);
    EXPECT_EQ(TestText(1, 34, 1), " Datei  Bearbeiten  Einstellungen ");
}

TEST_F(MainMenuTest, InactiveExercisesCannotBeChosen) {
    SetUpMenu();
    TestKeys({ExtKey(SC_RIGHT), 13});
    EXPECT_EQ(DoAllMenu(), 0);
    EXPECT_EQ(TestKeysLeft(), 0u);
    EXPECT_FALSE(TestScriptExhausted());
    EXPECT_EQ(Saved, 1);
}

TEST_F(MainMenuTest, ChosenCommandRunsAndTheScreenIsRedrawn) {
    SetUpMenu();
    const int D = ExtKey(SC_DOWN);
    TestKeys({D, D, D, D, D, 13, 13});
    EXPECT_EQ(DoAllMenu(), 0);
    EXPECT_EQ(TestKeysLeft(), 0u);
    EXPECT_TRUE(Shown("    Velmor   Version 2.0"));
    kbhit();
    EXPECT_EQ(TestText(1, 19, 25), "(Men\x81 mit ESC)     ");
    EXPECT_FALSE(Shown("Velmor   Version"));
}

} // namespace
