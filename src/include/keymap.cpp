#include "keymap.h"

#include <charconv>
#include <cwchar>

#include "cells.h"
#include "cp437.h"

namespace {

struct NamedKey {
    std::string_view name;
    int key;
};

// Keypad (A1 ... C3) and VT220 Find/Select keys are what some terminals
// send for Home, PgUp, End and PgDn.
constexpr NamedKey NAMED_KEYS[] = {
    {"KEY_BACKSPACE", 8},
    {"KEY_ENTER", 13},
    {"KEY_HOME", ExtKey(SC_HOME)},      {"KEY_A1", ExtKey(SC_HOME)},
    {"KEY_FIND", ExtKey(SC_HOME)},      {"KEY_UP", ExtKey(SC_UP)},
    {"KEY_PPAGE", ExtKey(SC_PGUP)},     {"KEY_A3", ExtKey(SC_PGUP)},
    {"KEY_LEFT", ExtKey(SC_LEFT)},      {"KEY_RIGHT", ExtKey(SC_RIGHT)},
    {"KEY_END", ExtKey(SC_END)},        {"KEY_C1", ExtKey(SC_END)},
    {"KEY_SELECT", ExtKey(SC_END)},     {"KEY_DOWN", ExtKey(SC_DOWN)},
    {"KEY_NPAGE", ExtKey(SC_PGDN)},     {"KEY_C3", ExtKey(SC_PGDN)},
    {"KEY_IC", ExtKey(SC_INS)},         {"KEY_DC", ExtKey(SC_DEL)},
    {"kLFT5", ExtKey(SC_CTRL_LEFT)},    {"kRIT5", ExtKey(SC_CTRL_RIGHT)},
    {"kNXT5", ExtKey(SC_CTRL_PGDN)},    {"kPRV5", ExtKey(SC_CTRL_PGUP)},
};

// xterm and its descendants first, then rxvt and the Linux console. Only
// those the terminal's description does not define are taught to curses,
// so a terminal that is not what TERM says still delivers its keys.
constexpr RawKey RAW_KEYS[] = {
    {"\033OP", ExtKey(SC_F1)},          {"\033OQ", ExtKey(SC_F2)},
    {"\033OR", ExtKey(SC_F3)},          {"\033OS", ExtKey(SC_F4)},
    {"\033[15~", ExtKey(SC_F5)},        {"\033[17~", ExtKey(SC_F6)},
    {"\033[18~", ExtKey(SC_F7)},        {"\033[19~", ExtKey(SC_F8)},
    {"\033[20~", ExtKey(SC_F9)},        {"\033[21~", ExtKey(SC_F10)},
    {"\033[A", ExtKey(SC_UP)},          {"\033[B", ExtKey(SC_DOWN)},
    {"\033[C", ExtKey(SC_RIGHT)},       {"\033[D", ExtKey(SC_LEFT)},
    {"\033OA", ExtKey(SC_UP)},          {"\033OB", ExtKey(SC_DOWN)},
    {"\033OC", ExtKey(SC_RIGHT)},       {"\033OD", ExtKey(SC_LEFT)},
    {"\033[H", ExtKey(SC_HOME)},        {"\033[F", ExtKey(SC_END)},
    {"\033OH", ExtKey(SC_HOME)},        {"\033OF", ExtKey(SC_END)},
    {"\033[1~", ExtKey(SC_HOME)},       {"\033[4~", ExtKey(SC_END)},
    {"\033[2~", ExtKey(SC_INS)},        {"\033[3~", ExtKey(SC_DEL)},
    {"\033[5~", ExtKey(SC_PGUP)},       {"\033[6~", ExtKey(SC_PGDN)},
    {"\033[1;5D", ExtKey(SC_CTRL_LEFT)}, {"\033[1;5C", ExtKey(SC_CTRL_RIGHT)},
    {"\033[5;5~", ExtKey(SC_CTRL_PGUP)}, {"\033[6;5~", ExtKey(SC_CTRL_PGDN)},
    {"\033Od", ExtKey(SC_CTRL_LEFT)},   {"\033Oc", ExtKey(SC_CTRL_RIGHT)},
    {"\033[5^", ExtKey(SC_CTRL_PGUP)},  {"\033[6^", ExtKey(SC_CTRL_PGDN)},
    {"\033[7~", ExtKey(SC_HOME)},       {"\033[8~", ExtKey(SC_END)},
    {"\033[[A", ExtKey(SC_F1)},         {"\033[[B", ExtKey(SC_F2)},
    {"\033[[C", ExtKey(SC_F3)},         {"\033[[D", ExtKey(SC_F4)},
    {"\033[[E", ExtKey(SC_F5)},
};

// The PC AT scan codes of Alt with a letter (either case), a digit and the
// control keys that have one.
// The letters in the order of their keys, a blank for each key between.
constexpr std::string_view ALT_LETTERS = "qwertyuiop    asdfghjkl     zxcvbnm";
constexpr int ALT_Q = 16, ALT_1 = 120, ALT_ESC = 1, ALT_BACKSPACE = 14, ALT_ENTER = 28, ALT_TAB = 165;

// F1 to F10 as "KEY_F(n)"; the programs know no other function keys.
int FunctionKey(std::string_view name) {
    constexpr std::string_view prefix = "KEY_F(";
    if (!name.starts_with(prefix) || !name.ends_with(")")) return -1;
    std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - 1);
    int n = 0;
    auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (err != std::errc() || end != digits.data() + digits.size() || n < 1 || n > 10) return -1;
    return ExtKey(SC_F1 + n - 1);
}

// The length of the UTF-8 character that lead byte b begins, 0 for a byte
// that begins none (a continuation byte, or the lead of an overlong form).
size_t Utf8Length(unsigned char b) {
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

// TypedByte for UTF-8 without the locale's help, by the same rules.
bool Utf8Byte(TypedBytes &typed, unsigned char b, char32_t &u) {
    if (typed.len == 0) {
        size_t n = Utf8Length(b);
        if (n == 1) u = b;
        else if (n > 1) typed.bytes[typed.len++] = static_cast<char>(b);
        return n == 1;
    }
    if ((b & 0xC0) != 0x80) {
        typed.len = 0;
        return Utf8Byte(typed, b, u);
    }
    typed.bytes[typed.len++] = static_cast<char>(b);
    size_t n = Utf8Length(static_cast<unsigned char>(typed.bytes[0]));
    if (typed.len < n) return false;
    char32_t c = static_cast<unsigned char>(typed.bytes[0]) & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) c = c << 6 | (static_cast<unsigned char>(typed.bytes[i]) & 0x3F);
    typed.len = 0;
    // Overlong forms, surrogates and what lies beyond Unicode are no characters.
    bool overlong = (n == 3 && c < 0x800) || (n == 4 && c < 0x10000);
    if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
    u = c;
    return true;
}

} // namespace

int KeyFromChar(char32_t u) {
    switch (u) {
    case 0: return -1;  // 0 would announce an extended key
    case 8: case 127: return 8;
    case 10: case 13: return 13;
    default: break;
    }
    if (u < 32) return static_cast<int>(u);
    int c = UnicodeToCp437(u);
    return c > 0 ? c : -1;
}

int AltKey(char32_t u) {
    if (u >= 'A' && u <= 'Z') u += 'a' - 'A';
    if (u >= 'a' && u <= 'z') return ExtKey(ALT_Q + static_cast<int>(ALT_LETTERS.find(static_cast<char>(u))));
    if (u >= '1' && u <= '9') return ExtKey(ALT_1 + static_cast<int>(u - '1'));
    switch (u) {
    case '0': return ExtKey(ALT_1 + 9);
    case 27: return ExtKey(ALT_ESC);
    case 8: case 127: return ExtKey(ALT_BACKSPACE);
    case 10: case 13: return ExtKey(ALT_ENTER);
    case 9: return ExtKey(ALT_TAB);
    default: return -1;
    }
}

bool TypedByte(TypedBytes &typed, unsigned char b, char32_t &u) {
    if (typed.utf8) return Utf8Byte(typed, b, u);
    typed.bytes[typed.len++] = static_cast<char>(b);
    wchar_t wc;
    mbstate_t state{};
    size_t r = mbrtowc(&wc, typed.bytes, typed.len, &state);
    if (r == static_cast<size_t>(-2) && typed.len < sizeof typed.bytes) return false;
    bool broken = r == static_cast<size_t>(-1) || r == static_cast<size_t>(-2);
    if (broken && typed.len > 1) {
        // The byte may begin the next character: only what came before is lost.
        typed.len = 0;
        return TypedByte(typed, b, u);
    }
    typed.len = 0;
    if (broken) return false;
    u = static_cast<char32_t>(wc);
    return true;
}

int KeyFromName(std::string_view name) {
    for (const NamedKey &k : NAMED_KEYS)
        if (k.name == name) return k.key;
    return FunctionKey(name);
}

std::span<const RawKey> RawKeys() { return RAW_KEYS; }
