// Every screen readable without colour: the flows of the trainer run in
// monochrome (and the additions in colour too) while every screen they
// present is measured cell by cell in the palettes of xterm and of the
// Linux console.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "cells.h"
#include "colours.h"
#include "commands.h"
#include "configmenu.h"
#include "contrast.h"
#include "history.h"
#include "historylog.h"
#include "keyhint.h"
#include "mainmenu.h"
#include "mainscreen.h"
#include "menue.h"
#include "platform.h"
#include "progress.h"
#include "progressviews.h"
#include "request.h"
#include "results.h"
#include "runningtext.h"
#include "settings.h"
#include "support.h"
#include "texts.h"
#include "trainer_fixture.h"
#include "typing.h"
#include "velmor20.h"

namespace {

class ContrastTest : public TrainerTest {
protected:
    void SetUp() override {
        TrainerTest::SetUp();
        TheSettings.Flags |= FL_CFGMENU;
        SetUpMenu();
        SetUpConfigMenu();
        SetUpProgressMenu();
        strcpy(TheSession.UserName, "Erika M\x81ller 7b");
        strlcopy(TheSettings.SaveFile, (dir_ / "res.txt").c_str(), sizeof TheSettings.SaveFile);
        strlcopy(TheSettings.VMTDir, (Dir() + "/").c_str(), sizeof TheSettings.VMTDir);
        WriteFile("TITEL.TXT", "A.VMT Lektion 1\n");
        WriteFile("A.VMT", "fff jjj fjf\n\nDer See ist leer, die Br\x81" "cke steht.\nZweite Zeile.\n");
        std::filesystem::create_directory(dir_ / "Unterordner");
        ReadTextFile(Dir().c_str(), "A.VMT");
        // Rates in every step of the heat map, and keys never typed.
        HistoryRecord r;
        r.name = "Erika M\xC3\xBCller 7b";
        r.text = "A.VMT";
        r.anschlaege = 400;
        r.fehler = 12;
        r.sekunden = 200;
        r.zeichen = {{U' ', 50, 0}, {U'a', 100, 1}, {U'e', 100, 4}, {U'f', 100, 8}, {U'j', 100, 20}};
        int error;
        for (const char *zeit : {"2026-12-20T10:00:00+00:00", "2026-12-27T10:00:00+00:00"}) {
            r.zeit = zeit;
            ASSERT_TRUE(AppendRecord(HistoryPath(), r, error));
        }
        ChooseKeyboard(KEYBOARD_ALL);
        SetKeyHint(true);
    }

    void TearDown() override {
        TestWatchPresents(nullptr);
        TrainerTest::TearDown();
    }
};

void MainScreen() {
    Redraw(BOTTOM_MENU);
    kbhit();
}

void PlainKeyboard() {
    ChooseKeyboard(KEYBOARD_ON);
    MainScreen();
}

// Every entry of every menu highlighted in turn, and every sub-menu open.
void Menus() {
    MainScreen();
    ActivateCommand(Cmd::SaveResult);
    ActivateCommand(Cmd::PrintResult);
    for (int m = 1; MenuAddress(HauptMenue, m, 0, 0); ++m) {
        int item = 1;
        for (auto *e = static_cast<Menu *>(MenuAddress(HauptMenue, m, 0, 0))->FirstItem; e; e = e->Next, ++item) {
            for (int k = 1; k < item; ++k) TestKey(ExtKey(SC_DOWN));
            if (e->SubItem) TestKeys({ExtKey(SC_RIGHT), ExtKey(SC_DOWN)});
            TestKey(27);
            int men, it, sub;
            GetMenuFrom(HauptMenue, m, &men, &it, &sub);
        }
    }
    // Inactive entries under the highlight.
    MenuSetFlag(HauptMenue, 1, 2, 0, MI_INACTIVE);
    TestKeys({ExtKey(SC_DOWN), 27});
    int men, it, sub;
    GetMenuFrom(HauptMenue, 1, &men, &it, &sub);
}

// The additions' menu, each entry highlighted in turn, over a main screen
// without the keyboard picture (whose finger colours are the original's).
void ProgressMenu() {
    ChooseKeyboard(KEYBOARD_OFF);
    MainScreen();
    int progress = 0, entries = 0;
    CommandPlace(Cmd::History, progress, entries);
    entries = 0;
    for (auto *e = static_cast<Menu *>(MenuAddress(HauptMenue, progress, 0, 0))->FirstItem; e; e = e->Next)
        ++entries;
    for (int item = 1; item <= entries; ++item) {
        for (int k = 1; k < item; ++k) TestKey(ExtKey(SC_DOWN));
        TestKey(27);
        int men, it, sub;
        GetMenuFrom(HauptMenue, progress, &men, &it, &sub);
    }
}

void Requesters() {
    MainScreen();
    TestKeys({ExtKey(SC_RIGHT), 27});
    Request(" Problem ", "\n  Ein Hinweis  \n\n", " Ja | Nein ");
    TestType("Hans Muster\r");
    char name[40] = "";
    StringRequest(" Name ", "\n  Ihr Name bitte:  \n\n", name, sizeof name);
}

void FileRequester() {
    MainScreen();
    TestKeys({ExtKey(SC_DOWN), ExtKey(SC_DOWN), 9, 9, 27});
    LoadText();
}

// Correct and wrong keys, a left-out word, the evaluation box.
void Typing() {
    MainScreen();
    SetSwitch(Switch::CopyOnly, true);
    TestType("fff jxj fjf Der ist lxer, ");
    TestKeys({27, 13});
    StartText(0);
}

void KeyHintOnPlainKeyboard() {
    ChooseKeyboard(KEYBOARD_ON);
    Typing();
}

// Well past a full typed row, with wrong keys among them and a page key
// that shows the step delay.
void RunningText() {
    MainScreen();
    ChooseSpeed(120);
    const std::string keys = "fff jjj fjf  Der Sxe ist leer, die Br\x81" "cke steht. Zweite Zeile. fff jjj fjf  Dxr See ";
    for (size_t k = 0; k < keys.size(); ++k) {
        if (k == 20) TestKey(ExtKey(SC_PGUP), 3000 + 300 * k);
        TestKey(static_cast<unsigned char>(keys[k]), 3000 + 300 * k);
    }
    TestKey(27, 3000 + 300 * keys.size());
    TestKey(13);
    StartLaufschrift();
}

// The views cover all but the menu bar and the bottom row.
void Verlauf() {
    TestKey(13);
    ShowVerlauf();
}

void Tastenstatistik() {
    TestKey(13);
    ShowTastenstatistik();
}

void WeakKeys() {
    MainScreen();
    TestKey(13);
    MakeWeakKeyExercise();
    MainScreen();
}

struct Flow {
    const char *name;
    bool mono;
    int l, t, r, b;        // the cells that must read well
    const char *landmark;  // a text one of the flow's screens shows
    void (*run)();
    bool graphics = true;  // lines and blocks count too
};

// In colour only the additions count: the original screens keep their
// colours. The views leave the menu bar and the bottom row as they are;
// on the plain picture only the hint differs from the original; the rest
// of the main screen reads well in colour too.
const Flow Flows[] = {
    {"MainScreen", true, 1, 1, 80, 25, "Lektion 1", MainScreen},
    {"PlainKeyboard", true, 1, 1, 80, 25, "Lektion 1", PlainKeyboard},
    {"Menus", true, 1, 1, 80, 25, "Tastenfeld", Menus},
    {"Requesters", true, 1, 1, 80, 25, "Ihr Name bitte:", Requesters},
    {"FileRequester", true, 1, 1, 80, 25, "Unterordner", FileRequester},
    {"Typing", true, 1, 1, 80, 25, " Auswertung ", Typing},
    {"RunningText", true, 1, 1, 80, 25, " Auswertung ", RunningText},
    {"Verlauf", true, 1, 1, 80, 25, "Verlauf: Erika", Verlauf},
    {"Tastenstatistik", true, 1, 1, 80, 25, "Tastenstatistik: Erika", Tastenstatistik},
    {"WeakKeys", true, 1, 1, 80, 25, "ist geladen", WeakKeys},
    {"ColourVerlauf", false, 1, 2, 80, 24, "Verlauf: Erika", Verlauf},
    {"ColourTastenstatistik", false, 1, 2, 80, 24, "Tastenstatistik: Erika", Tastenstatistik},
    // Its frame is every menu's, white on grey.
    {"ColourProgressMenu", false, 1, 1, 80, 25, "Tastenstatistik", ProgressMenu, false},
    {"ColourKeyHint", false, 1, 3, 80, 11, "Zeit:", KeyHintOnPlainKeyboard},
    {"ColourHeading", false, SHOWATX, SHOWATY, SHOWATX + SHOWLEN - 1, SHOWATY + 2 * DELTALINES, "Lektion 1",
     MainScreen},
    {"ColourWeakKeys", false, SHOWATX, SHOWATY, SHOWATX + SHOWLEN - 1, SHOWATY + 2 * DELTALINES, "Schwache Tasten",
     WeakKeys},
};

void PrintTo(const Flow &f, std::ostream *os) { *os << f.name; }

// The measure itself: black on white is WCAG's 21:1 in every palette;
// white letters on light grey, which the keyboard picture had in
// monochrome, hardly differ.
TEST(ContrastMeasure, KnownPairs) {
    ASSERT_EQ(Palettes().size(), 2u);
    const struct {
        int fg, bg;
        double xterm, linux;
    } pairs[] = {{0, 15, 21.0, 21.0}, {15, 7, 1.25, 2.32}, {7, 0, 16.7, 9.04}, {0, 3, 10.61, 7.33}};
    for (const auto &p : pairs) {
        EXPECT_NEAR(Contrast(Palettes()[0], p.fg, p.bg), p.xterm, 0.05) << p.fg << "/" << p.bg;
        EXPECT_NEAR(Contrast(Palettes()[1], p.fg, p.bg), p.linux, 0.05) << p.fg << "/" << p.bg;
    }
}

class ScreenContrast : public ContrastTest, public testing::WithParamInterface<Flow> {};

TEST_P(ScreenContrast, EveryCellReadsInBothPalettes) {
    const Flow &f = GetParam();
    SetMonochrome(f.mono);
    std::set<std::string> poor;
    bool seen = false;
    int screens = 0;
    TestWatchPresents([&] {
        ++screens;
        seen = seen || ScreenShows(f.landmark);
        for (std::string &p : PoorCells(f.l, f.t, f.r, f.b, f.graphics))
            if (poor.size() < 20) poor.insert(p);
    });
    f.run();
    TestWatchPresents(nullptr);
    EXPECT_TRUE(seen) << "no screen showed \"" << f.landmark << "\" in " << screens;
    std::string list;
    for (const std::string &p : poor) list += "\n  " + p;
    EXPECT_TRUE(poor.empty()) << list;
}

INSTANTIATE_TEST_SUITE_P(Flows, ScreenContrast, testing::ValuesIn(Flows), CaseName());

// True where a cell shows dark on light, false for light on dark.
bool Inverse(Cell c) {
    const Palette &xterm = Palettes().front();
    return ScreenLuminance(xterm, (c.attr >> 4) & 7) > ScreenLuminance(xterm, c.attr & 0x0F);
}

void HintOnLightCap() {
    MainScreen();
    ShowKeyHint('a');
    kbhit();
}

void HintOnDarkCap() {
    MainScreen();
    ShowKeyHint('s');
    kbhit();
}

void MenuOpen() {
    MainScreen();
    TestKey(27);
    int men, it, sub;
    GetMenuFrom(HauptMenue, 1, &men, &it, &sub);
}

struct Mark {
    const char *name;
    void (*run)();
    int x, y;      // the marked cell
    int ox, oy;    // an unmarked one beside it
};

// What colour marks shows in monochrome by inverse video: a wrong key
// (typed 'x') beside a right one, the key hint beside the rest of its
// cap, the current line beside the heading, the highlighted entry beside
// the next one.
const Mark Marks[] = {
    {"WrongKeyTyping", Typing, SHOWATX + 5, SHOWLINE, SHOWATX + 4, SHOWLINE},
    // The second typed row: the first held 72 keys.
    {"WrongKeyRunningText", RunningText, SHOWATX + 5, SHOWLINE, SHOWATX + 4, SHOWLINE},
    {"HintOnLightCap", HintOnLightCap, 8, 8, 7, 8},
    {"HintOnDarkCap", HintOnDarkCap, 14, 8, 13, 8},
    {"CurrentLine", MainScreen, SHOWATX, SHOWATY + DELTALINES, SHOWATX, SHOWATY + DELTALINES - 1},
    {"MenuHighlight", MenuOpen, 2, 3, 2, 4},
};

void PrintTo(const Mark &m, std::ostream *os) { *os << m.name; }

class MarksWithoutColour : public ContrastTest, public testing::WithParamInterface<Mark> {};

TEST_P(MarksWithoutColour, ShowByInverseVideo) {
    const Mark &m = GetParam();
    SetMonochrome(true);
    // The last screen before the evaluation box covers the exercise.
    Cell marked{}, plain{};
    TestWatchPresents([&] {
        if (ScreenShows(" Auswertung ")) return;
        marked = {TestChar(m.x, m.y), TestAttr(m.x, m.y)};
        plain = {TestChar(m.ox, m.oy), TestAttr(m.ox, m.oy)};
    });
    m.run();
    TestWatchPresents(nullptr);
    EXPECT_NE(marked.ch, ' ');
    EXPECT_NE(Inverse(marked), Inverse(plain)) << std::hex << int(marked.attr) << " beside " << int(plain.attr);
}

INSTANTIATE_TEST_SUITE_P(Marks, MarksWithoutColour, testing::ValuesIn(Marks), CaseName());

} // namespace
