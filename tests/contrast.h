// The contrast of what the screen shows, by the relative luminance of the
// Web Content Accessibility Guidelines, in the 16-colour palettes of xterm
// and of the Linux console as they come out of the box (palettes.tsv, which
// the end-to-end tests read too).
#pragma once
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testbackend.h"

struct Rgb {
    int r, g, b;
};

// A terminal's 16 colours in its own order (1 red, 4 blue).
struct Palette {
    std::string name;
    Rgb colour[16];
};

// The palettes of tests/palettes.tsv: after the comments a row of names,
// then a row a colour.
inline const std::vector<Palette> &Palettes() {
    static const std::vector<Palette> palettes = [] {
        std::vector<Palette> p;
        std::ifstream in(std::string(VELMOR_SOURCE_DIR) + "/tests/palettes.tsv");
        bool names = true;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            std::string field;
            std::getline(fields, field, '\t');
            int n = names ? 0 : std::stoi(field);
            for (size_t k = 0; std::getline(fields, field, '\t'); ++k) {
                if (names) p.push_back({field, {}});
                else if (k < p.size()) p[k].colour[n] = {std::stoi(field.substr(0, 2), nullptr, 16),
                                                         std::stoi(field.substr(2, 2), nullptr, 16),
                                                         std::stoi(field.substr(4, 2), nullptr, 16)};
            }
            names = false;
        }
        return p;
    }();
    return palettes;
}

// The terminal's number for a colour of the screen, as the terminal
// backend maps it: the screen's order has blue and red the other way.
constexpr int TerminalColour(int c) { return (c & 0x0A) | ((c & 1) << 2) | ((c & 4) >> 2); }

inline double Luminance(Rgb c) {
    auto linear = [](int v) {
        double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The luminance of a colour of the screen in a palette.
inline double ScreenLuminance(const Palette &p, int c) { return Luminance(p.colour[TerminalColour(c)]); }

// The contrast ratio of two colours of the screen in a palette, 1 to 21.
inline double Contrast(const Palette &p, int fg, int bg) {
    double a = ScreenLuminance(p, fg), b = ScreenLuminance(p, bg);
    return a > b ? (a + 0.05) / (b + 0.05) : (b + 0.05) / (a + 0.05);
}

// True for the lines, blocks and shades of code page 437.
inline bool Graphic(unsigned char ch) { return ch >= 0xB0 && ch <= 0xDF; }

// Letters need 4.5:1; graphics 3:1. A blank shows no foreground.
inline double ContrastNeeded(unsigned char ch) {
    if (ch == ' ' || ch == 0 || ch == 0xFF) return 0;
    return Graphic(ch) ? 3.0 : 4.5;
}

// The cells of the rectangle from column l, row t to column r, row b, as
// last presented, that fall short in either palette (graphics only when
// asked): "column,row 'c' fg/bg palette ratio" each.
inline std::vector<std::string> PoorCells(int l, int t, int r, int b, bool graphics = true) {
    std::vector<std::string> poor;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) {
            unsigned char ch = TestChar(x, y), attr = TestAttr(x, y);
            int fg = attr & 0x0F, bg = (attr >> 4) & 7;
            for (const Palette &p : Palettes()) {
                double ratio = Contrast(p, fg, bg);
                if (ratio >= ContrastNeeded(ch) || (!graphics && Graphic(ch))) continue;
                poor.push_back(std::to_string(x) + "," + std::to_string(y) + " '" + static_cast<char>(ch) + "' " +
                               std::to_string(fg) + "/" + std::to_string(bg) + " " + p.name + " " +
                               std::to_string(ratio).substr(0, 4));
            }
        }
    return poor;
}
