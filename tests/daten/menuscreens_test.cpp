// Every pulled-down menu of the trainer as the learner sees it: for each
// entry highlighted in turn, and each sub-menu opened, the rows that differ
// from the main screen (text in UTF-8 and the attribute of every cell). The
// captures live in tests/daten/screens; VELMOR_UPDATE_SCREENS=1 writes them
// anew after an intended change.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cells.h"
#include "configmenu.h"
#include "cp437.h"
#include "mainmenu.h"
#include "mainscreen.h"
#include "menue.h"
#include "progress.h"
#include "settings.h"
#include "trainer_fixture.h"

namespace {

const std::string ScreensDir = std::string(VELMOR_SOURCE_DIR) + "/tests/daten/screens/";

std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int y = 1; y <= SCREEN_H; ++y) {
        std::string attrs;
        char hex[3];
        for (int x = 1; x <= SCREEN_W; ++x) {
            snprintf(hex, sizeof hex, "%02X", TestAttr(x, y));
            attrs += hex;
        }
        rows.push_back(Cp437ToUtf8(TestRow(y)) + "\n   " + attrs);
    }
    return rows;
}

// The rows of the screen as last shown that differ from base.
std::string Changed(const std::vector<std::string> &base) {
    std::vector<std::string> now = Rows();
    std::ostringstream out;
    for (size_t y = 0; y < now.size(); ++y)
        if (now[y] != base[y]) out << (y + 1 < 10 ? " " : "") << y + 1 << " " << now[y] << "\n";
    return out.str();
}

int Entries(int menu) {
    int n = 0;
    for (auto *e = static_cast<Menu *>(MenuAddress(HauptMenue, menu, 0, 0))->FirstItem; e; e = e->Next) ++n;
    return n;
}

bool HasSubMenu(int menu, int item) { return static_cast<MenuItem *>(MenuAddress(HauptMenue, menu, item, 0))->SubItem; }

class MenuScreensTest : public TrainerTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        TrainerTest::SetUp();
        TheSettings.Flags |= FL_CFGMENU;
        SetUpMenu();
        DoColorMono();
        SetUpConfigMenu();
        SetUpProgressMenu();
        Redraw(BOTTOM_MENU);
        kbhit();
        base = Rows();
    }

    // The screen while menu is pulled down with entry item highlighted
    // (and its sub-menu open), as the key that closes it is read.
    std::string Capture(int menu, int item, bool open) {
        for (int k = 1; k < item; ++k) TestKey(ExtKey(SC_DOWN));
        if (open) TestKey(ExtKey(SC_RIGHT));
        TestKey(27);
        int men, it, sub;
        EXPECT_EQ(GetMenuFrom(HauptMenue, menu, &men, &it, &sub), 27);
        return Changed(base);
    }

    std::vector<std::string> base;
};

TEST_P(MenuScreensTest, PulledDownAsCaptured) {
    const int menu = GetParam();
    std::string shown;
    for (int item = 1; item <= Entries(menu); ++item) {
        shown += "== entry " + std::to_string(item) + "\n" + Capture(menu, item, false);
        if (HasSubMenu(menu, item)) shown += "== entry " + std::to_string(item) + " opened\n" + Capture(menu, item, true);
    }
    const std::string path = ScreensDir + "menu" + std::to_string(menu) + ".txt";
    if (getenv("VELMOR_UPDATE_SCREENS")) std::ofstream(path, std::ios::binary) << shown;
    std::ifstream in(path, std::ios::binary);
    std::string want((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(shown, want) << path;
}

std::string MenuName(const testing::TestParamInfo<int> &p) {
    const char *names[] = {"Datei", "Bearbeiten", "Einstellungen", "Konfiguration", "Fortschritt"};
    return names[p.param - 1];
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuScreensTest, testing::Values(1, 2, 3, 4, 5), MenuName);

} // namespace
