// The German keyboard layout in code page 437.
#include "germankeys.h"

#include <cstring>

const char *const FingerKeys[8] = {"AQY12", "SWX3", "DEC4", "FGBTRV56", "HJMUZN78", "KI9,", "LO0.",
                                   "\x99\x8EP#\xE1\x9A-"};

namespace {

// Characters typed with Shift and the cap they are on.
struct Shifted {
    unsigned char c;
    char label;
};

constexpr Shifted ShiftSigns[] = {
    {'!', '1'}, {'"', '2'}, {21, '3'}, {'$', '4'}, {'%', '5'}, {'&', '6'}, {'/', '7'},
    {'(', '8'}, {')', '9'}, {'=', '0'}, {'?', '\xE1'}, {'`', '\''}, {'*', '+'}, {'\'', '#'},
    {'>', '<'}, {';', ','}, {':', '.'}, {'_', '-'}, {0x8E, '\x8E'}, {0x99, '\x99'}, {0x9A, '\x9A'},
};

constexpr Shifted AltGrSigns[] = {
    {'@', 'Q'}, {'{', '7'}, {'[', '8'}, {']', '9'}, {'}', '0'}, {'\\', '\xE1'}, {'~', '+'}, {'|', '<'},
};

// Caps typed as they are labelled, besides letters and digits. The cap
// labelled "'" is the acute accent, a dead key: the apostrophe is Shift+#.
constexpr const char *Plain = "\xE1+#<,.-";

} // namespace

KeyOf KeyForChar(unsigned char c) {
    if (c >= 'a' && c <= 'z') return {static_cast<char>(c - 'a' + 'A'), Modifier::None};
    if (c >= 'A' && c <= 'Z') return {static_cast<char>(c), Modifier::Shift};
    if (c >= '0' && c <= '9') return {static_cast<char>(c), Modifier::None};
    if (c == 0x84) return {'\x8E', Modifier::None};
    if (c == 0x94) return {'\x99', Modifier::None};
    if (c == 0x81) return {'\x9A', Modifier::None};
    if (c != 0 && strchr(Plain, c)) return {static_cast<char>(c), Modifier::None};
    for (const Shifted &s : ShiftSigns)
        if (s.c == c) return {s.label, Modifier::Shift};
    for (const Shifted &s : AltGrSigns)
        if (s.c == c) return {s.label, Modifier::AltGr};
    return {0, Modifier::None};
}

int ColouredFinger(char label) {
    if (!label) return -1;
    for (int f = 0; f < 8; ++f)
        if (strchr(FingerKeys[f], label)) return f;
    return -1;
}

int FingerOfLabel(char label) {
    if (int f = ColouredFinger(label); f >= 0) return f;
    if (label == '<') return 0;
    if (label == '+' || label == '\'' || label == '\xAE') return 7;
    return -1;
}

unsigned char HomeKey(int finger) {
    static const unsigned char home[8] = {'a', 's', 'd', 'f', 'j', 'k', 'l', 0x94};
    return finger >= 0 && finger < 8 ? home[finger] : 0;
}
