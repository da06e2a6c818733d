// The keyboard picture of the main screen, plain or coloured by the finger
// that strikes each key.
#include "keyboard.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "colours.h"
#include "console.h"
#include "germankeys.h"
#include "settings.h"

// Draws the nine-line keyboard picture and repaints single cells of it. DrawKB sets Keyboard from
// the settings, draws the plain picture and, in mode 2, lays the finger colours over it. The other
// painters look a label up in Taste, whose offsets are relative to the picture, and add the screen
// offset themselves. They write to fixed screen positions, so the picture has to be on the screen
// before a cell of it is painted or restored.
int Keyboard = 0;

namespace {

// One key cap: its label and its offsets in the picture.
struct Tasten {
    // The label is a code page 437 byte and upper case for letters; x and y are the column and row
    // of the cap's top left corner, counted from 0.
    char c;
    char x;
    char y;
};

// The keys row by row; within a row each cap is six columns right of the
// one before.
constexpr std::array<Tasten, 48> MakeTaste() {
    struct Row {
        int y, x;
        const char *keys;
    };
    const Row rows[] = {{0, 0, "1234567890\xE1'\xAE"}, {2, 3, "QWERTZUIOP\x9A+"},
                        {4, 4, "ASDFGHJKL\x99\x8E#"}, {6, 1, "<YXCVBNM,.-"}};
    // The four rows hold 13, 12, 12 and 11 keys, 48 together; a key added to a row needs a larger
    // array here and in Taste.
    std::array<Tasten, 48> t{};
    int n = 0;
    for (const Row &r : rows)
        for (int k = 0; r.keys[k]; ++k) t[n++] = {r.keys[k], static_cast<char>(r.x + 6 * k), static_cast<char>(r.y)};
    return t;
}

constexpr std::array<Tasten, 48> Taste = MakeTaste();

// The caps' positions here must match the row offsets in MakeTaste, since painting a key writes
// over this picture without looking at it.
const char *const Picture[9] = {
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xD2\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xBF",
    "\xB3  1  \xB3  2  \xB3  3  \xB3  4  \xB3  5  \xB3  6  \xBA  7  \xB3  8  \xB3  9  \xB3  0  \xB3  \xE1  \xB3  '  \xB3  \xAE  \xB3",
    "\xC0\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xD2\xC4\xC4\xD0\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xB4",
    "   \xB3  Q  \xB3  W  \xB3  E  \xB3  R  \xB3  T  \xBA  Z  \xB3  U  \xB3  I  \xB3  O  \xB3  P  \xB3  \x9A  \xB3  +  \xB3  \xB3",
    "   \xC0\xC2\xC4\xC4\xC4\xC4\xC1\xC2\xC4\xC4\xC4\xC4\xC1\xC2\xC4\xC4\xC4\xC4\xC1\xC2\xC4\xC4\xC4\xC4\xC1\xC2\xC4\xC4\xC4\xC4\xD0\xD2\xC4\xC4\xC4\xC4\xC1\xC2\xC4\xC4\xC4\xC4\xC1\xC2\xC4\xC4\xC4\xC4\xC1\xC2\xC4\xC4\xC4\xC4\xC1\xC2\xC4\xC4\xC4\xC4\xC1\xC2\xC4\xC4\xC4\xC4\xC1\xC2\xC4\xC4\xC4\xC4\xC1\xBF \xB3",
    "    \xB3  A  \xB3  S  \xB3  D  \xB3  F  \xB3  G  \xBA  H  \xB3  J  \xB3  K  \xB3  L  \xB3  \x99  \xB3  \x8E  \xB3  #  \xB3 \xB3",
    " \xDA\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xD0\xC4\xC4\xD2\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xB4",
    " \xB3  <  \xB3  Y  \xB3  X  \xB3  C  \xB3  V  \xB3  B  \xBA  N  \xB3  M  \xB3  ,  \xB3  .  \xB3  -  \xB3          \xB3",
    " \xC0\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xD0\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9",
};

// The picture row of the Shift cap and its wide empty cell.
constexpr int SHIFT_ROW = 7;
constexpr const char *SHIFT_CELL = "          ";

// The colours the picture gives a cap.
void CapColours(char label, int &fg, int &bg) {
    const ColourScheme &s = Scheme();
    fg = s.PictureFG;
    bg = s.PictureBG;
    // Only the coloured picture has finger colours; in the other modes, and for a key of no finger
    // group, the picture's own colours stand.
    if (Keyboard != 2) return;
    int g = ColouredFinger(label);
    if (g < 0) return;
    bg = s.DefBGColors[g];
    fg = s.DefFGColors[g];
}

const Tasten *FindCap(char label) {
    // The test of label keeps 0 from matching, so 0 can stand for "no key"; letters match in upper
    // case only.
    for (const Tasten &t : Taste)
        if (label && t.c == label) return &t;
    return nullptr;
}

} // namespace

void DrawPicture() {
    // The picture fills screen rows 3 to 11 from column 1, which the offsets used by the cell
    // painters rely on.
    gotoxy(1, 3);
    Colors(Scheme().PictureFG, Scheme().PictureBG);
    for (const char *line : Picture) cprintf("%s\r\n", line);
}

int DrawKB() {
    int m = KeyboardChoice();
    // The choice counts from 1: 1 gives no picture, 2 the plain one, 3 the coloured one; anything
    // below 1 also gives none.
    Keyboard = m >= 1 ? m - 1 : 0;
    if (Keyboard == 0) return 0;
    DrawPicture();
    if (Keyboard == 2) {
        const ColourScheme &s = Scheme();
        for (int g = 0; g < 8; ++g) {
            Colors(s.DefFGColors[g], s.DefBGColors[g]);
            // The caps go over the finished picture, so keys in none of the eight groups keep the
            // plain colours.
            DrawKeys(FingerKeys[g]);
        }
    }
    return 0;
}

bool PictureKey(char label, KeyInfo &key) {
    const Tasten *t = FindCap(label);
    if (!t) return false;
    key = {ColouredFinger(label), t->x, t->y};
    return true;
}

int DrawKeys(const char *s) {
    for (; *s; ++s)
        for (const Tasten &t : Taste)
            if (t.c == *s) {
                // Column x + 2 is the first cell inside the cap's left border and row y + 4 its
                // label row: Q at offsets 3, 2 starts at column 5, row 6. Characters without a cap
                // are skipped.
                gotoxy(t.x + 2, t.y + 4);
                cprintf("  %c  ", t.c);
                break;
            }
    return 0;
}

bool KeyCapAt(char label, int &x, int &y) {
    const Tasten *t = FindCap(label);
    if (!t) return false;
    x = t->x + 2;
    y = t->y + 4;
    return true;
}

bool PaintKey(char label, int fg, int bg, bool wholeCap) {
    const Tasten *t = FindCap(label);
    if (!t) return false;
    Colors(fg, bg);
    // The whole cap is five cells with the label in the middle; the label alone lies two columns
    // further, at x + 4.
    if (wholeCap) {
        gotoxy(t->x + 2, t->y + 4);
        cprintf("  %c  ", t->c);
    } else {
        gotoxy(t->x + 4, t->y + 4);
        putch(static_cast<unsigned char>(t->c));
    }
    return true;
}

void RestoreKey(char label) {
    int fg, bg;
    CapColours(label, fg, bg);
    // Gives back the label cell only, so a cap painted whole in other colours needs a whole
    // repaint. An unknown label paints nothing.
    PaintKey(label, fg, bg, false);
}

void KeyHintColours(char label, int &fg, int &bg) {
    int capFg, capBg;
    CapColours(label, capFg, capBg);
    fg = Scheme().HintFG;
    bg = Scheme().HintBG;
    // A cap drawn in the hint's own colours shows the hint in the
    // picture's instead, so that it still stands out.
    if (capFg == fg && capBg == bg) {
        fg = Scheme().PictureFG;
        bg = Scheme().PictureBG;
    }
}

void PaintShift(bool on, int fg, int bg) {
    // The search relies on this row having a run of ten blanks, and on no earlier one; without it
    // strstr would give null.
    const char *cell = strstr(Picture[SHIFT_ROW], SHIFT_CELL);
    // The wide cell starts at index 68, so the arrow goes to column 68 + 1 + 5 = 74, on screen row
    // 10.
    gotoxy(static_cast<int>(cell - Picture[SHIFT_ROW]) + 1 + 5, SHIFT_ROW + 3);
    if (on) {
        Colors(fg, bg);
        putch(0x18);
    } else {
        Colors(Scheme().PictureFG, Scheme().PictureBG);
        putch(' ');
    }
}

void PaintLeftShift(bool on, int fg, int bg) {
    gotoxy(1, SHIFT_ROW + 3);
    if (on) {
        Colors(fg, bg);
        putch(0x18);
    } else {
        Colors(Scheme().PictureFG, Scheme().PictureBG);
        // Takes the character back from the picture itself, so the cell stays right if the drawing
        // changes.
        putch(static_cast<unsigned char>(Picture[SHIFT_ROW][0]));
    }
}

void PaintSpaceBar(int y, int fg, int bg) {
    // Below the caps from C to M, where a real keyboard has its bar.
    const Tasten *from = FindCap('C'), *to = FindCap('M');
    // From the first inner cell of C to the last of M: 43 - 19 + 5 = 29 columns, which leaves 10
    // blanks before the nine letters of the label.
    const int width = to->x - from->x + 5;
    const std::string_view label = "Leertaste";
    const size_t before = (static_cast<size_t>(width) - label.size()) / 2;
    std::string bar(static_cast<size_t>(width), ' ');
    bar.replace(before, label.size(), label);
    Colors(fg, bg);
    gotoxy(from->x + 2, y);
    cputs(bar.c_str());
}
