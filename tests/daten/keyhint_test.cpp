#include <gtest/gtest.h>

#include <cstring>

#include "keyhint.h"
#include "mainmenu.h"
#include "mainscreen.h"
#include "progress.h"
#include "settings.h"
#include "testbackend.h"
#include "trainer_fixture.h"

namespace {

// The rows of the picture and the two below it, where the hint draws.
constexpr int FIRST_ROW = 3, LAST_ROW = 13;

class KeyHintTest : public TrainerTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        TrainerTest::SetUp();
        SetUpMenu();
        SetUpProgressMenu();
        SetMonochrome(GetParam());
        ChooseKeyboard(KEYBOARD_ALL);
        Redraw(BOTTOM_MENU);
        kbhit();
    }

    // Characters and attributes of the rows the hint may touch.
    static std::vector<int> Cells() {
        std::vector<int> cells;
        for (int y = FIRST_ROW; y <= LAST_ROW; ++y)
            for (int x = 1; x <= 80; ++x) cells.push_back(TestChar(x, y) << 8 | TestAttr(x, y));
        return cells;
    }
};

// The cell left of the "<" cap stands for the left Shift, the arrow in the
// wide cap at the right for the right one.
constexpr int LEFT_SHIFT_X = 1, SHIFT_Y = 10;

int RightShiftX() { return static_cast<int>(TestRow(SHIFT_Y).find("          ")) + 1 + 5; }

TEST_P(KeyHintTest, TheOtherHandsShiftTheSpaceBarAndTheFinger) {
    const struct {
        int c;
        bool left, right, bar;
        const char *line;
    } cases[] = {
        {'J', true, false, false, "J - rechter Zeigefinger, linke Umschalttaste"},
        {'A', false, true, false, "A - linker kleiner Finger, rechte Umschalttaste"},
        {0x8E, true, false, false, "\x8E - rechter kleiner Finger, linke Umschalttaste"},
        {'!', false, true, false, "! auf 1 - linker kleiner Finger, rechte Umschalttaste"},
        {':', true, false, false, ": auf . - rechter Ringfinger, linke Umschalttaste"},
        {'j', false, false, false, "j - rechter Zeigefinger"},
        {'@', false, false, false, "@ auf Q - linker kleiner Finger, dazu Alt Gr"},
        {' ', false, false, true, "Leertaste - Daumen"},
    };
    const int rightX = RightShiftX();
    const std::vector<int> plain = Cells();
    for (const auto &c : cases) {
        ShowKeyHint(c.c);
        kbhit();
        EXPECT_EQ(TestChar(LEFT_SHIFT_X, SHIFT_Y) == 0x18, c.left) << c.line;
        EXPECT_EQ(TestChar(rightX, SHIFT_Y) == 0x18, c.right) << c.line;
        EXPECT_EQ(TestRow(12).find("Leertaste") != std::string::npos, c.bar) << c.line;
        EXPECT_EQ(TestRow(13).substr(4, strlen(c.line) + 1), std::string(c.line) + " ") << TestRow(13);
        if (c.left) {
            EXPECT_NE(TestAttr(LEFT_SHIFT_X, SHIFT_Y), TestAttr(LEFT_SHIFT_X + 1, SHIFT_Y)) << c.line;
        }
    }
    // Without the hint the picture is as it was drawn, cell by cell.
    ShowKeyHint(0);
    kbhit();
    std::vector<int> after = Cells();
    for (size_t k = 0; k < after.size(); ++k)
        EXPECT_EQ(after[k], plain[k]) << "column " << k % 80 + 1 << ", row " << FIRST_ROW + k / 80;
}

// The fingers of a drill's keys by hand, as many as fit the heading.
TEST(FingersLineTest, NamesTheFingersByHandWithinTheRoom) {
    const struct {
        std::vector<unsigned char> keys;
        const char *line;
    } cases[] = {
        {{'e', 'r'}, "Links: e Mittelfinger, r Zeigefinger"},
        {{'j', 0x94}, "Rechts: j Zeigefinger, \x94 kleiner Finger"},
        {{'N', 't', 'n', 'r', 'e'}, "Links: t Zeigefinger; rechts: N Zeigefinger, n Zeigefinger"},
        {{' '}, ""},
    };
    for (const auto &c : cases) EXPECT_EQ(FingersLine(c.keys, SHOWLEN), c.line);
}

INSTANTIATE_TEST_SUITE_P(ColourAndMonochrome, KeyHintTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &i) { return i.param ? "Mono" : "Colour"; });

} // namespace
