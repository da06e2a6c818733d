// The contrast of what the screen shows, by the relative luminance of the
// Web Content Accessibility Guidelines, in the 16-colour palettes of xterm
// and of the Linux console as they come out of the box.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "testbackend.h"

struct Rgb {
    int r, g, b;
};

// The colours in the screen's order (0 black ... 15 white), as the
// terminal backend maps them onto the terminal's: colour 1 is blue.
struct Palette {
    const char *name;
    Rgb colour[16];
};

inline const Palette XtermPalette = {
    "xterm",
    {{0x00, 0x00, 0x00}, {0x00, 0x00, 0xEE}, {0x00, 0xCD, 0x00}, {0x00, 0xCD, 0xCD},
     {0xCD, 0x00, 0x00}, {0xCD, 0x00, 0xCD}, {0xCD, 0xCD, 0x00}, {0xE5, 0xE5, 0xE5},
     {0x7F, 0x7F, 0x7F}, {0x5C, 0x5C, 0xFF}, {0x00, 0xFF, 0x00}, {0x00, 0xFF, 0xFF},
     {0xFF, 0x00, 0x00}, {0xFF, 0x00, 0xFF}, {0xFF, 0xFF, 0x00}, {0xFF, 0xFF, 0xFF}},
};

inline const Palette LinuxPalette = {
    "Linux console",
    {{0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
     {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
     {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
     {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}},
};

inline const Palette *const Palettes[] = {&XtermPalette, &LinuxPalette};

inline double Luminance(Rgb c) {
    auto linear = [](int v) {
        double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The contrast ratio of two colours of the palette, 1 to 21.
inline double Contrast(const Palette &p, int fg, int bg) {
    double a = Luminance(p.colour[fg]), b = Luminance(p.colour[bg]);
    return a > b ? (a + 0.05) / (b + 0.05) : (b + 0.05) / (a + 0.05);
}

// Letters need 4.5:1; lines, blocks and shades are graphics, for which
// 3:1 is enough. A blank shows no foreground.
inline double ContrastNeeded(unsigned char ch) {
    if (ch == ' ' || ch == 0 || ch == 0xFF) return 0;
    return ch >= 0xB0 && ch <= 0xDF ? 3.0 : 4.5;
}

// The cells of the rectangle from column l, row t to column r, row b, as
// last presented, that fall short in either palette: "column,row 'c'
// fg/bg palette ratio" each.
inline std::vector<std::string> PoorCells(int l, int t, int r, int b) {
    std::vector<std::string> poor;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) {
            unsigned char ch = TestChar(x, y), attr = TestAttr(x, y);
            int fg = attr & 0x0F, bg = (attr >> 4) & 7;
            for (const Palette *p : Palettes) {
                double ratio = Contrast(*p, fg, bg);
                if (ratio >= ContrastNeeded(ch)) continue;
                poor.push_back(std::to_string(x) + "," + std::to_string(y) + " '" + static_cast<char>(ch) + "' " +
                               std::to_string(fg) + "/" + std::to_string(bg) + " " + p->name + " " +
                               std::to_string(ratio).substr(0, 4));
            }
        }
    return poor;
}
