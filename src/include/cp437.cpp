#include "cp437.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// Reverse tables, built on first use: the code of every glyph beyond ASCII,
// sorted by code point and, for a glyph with two codes, the lower first;
// and by code point for the Latin-1 letters, where German text has all its
// umlauts, so that the commonest look-up is one step. A table of every
// code point would touch 64 KiB of memory.
struct Reverse {
    char16_t u;
    unsigned char code;
    bool operator<(const Reverse &r) const { return u != r.u ? u < r.u : code < r.code; }
};

struct ReverseTables {
    std::array<Reverse, 255> sorted{};
    std::array<unsigned char, 0x80> latin{};  // from U+0080 on; 0 marks "no code"
};

const ReverseTables &Tables() {
    static const ReverseTables tables = [] {
        ReverseTables t;
        for (int c = 1; c < 256; ++c) {
            char32_t u = CP437_GLYPH[c];
            t.sorted[c - 1] = {static_cast<char16_t>(u < 0x10000 ? u : 0), static_cast<unsigned char>(c)};
        }
        std::sort(t.sorted.begin(), t.sorted.end());
        for (int c = 255; c >= 1; --c)
            if (CP437_GLYPH[c] >= 0x80 && CP437_GLYPH[c] < 0x100) t.latin[CP437_GLYPH[c] - 0x80] = static_cast<unsigned char>(c);
        return t;
    }();
    return tables;
}

struct StandIn {
    char32_t from, to;  // a range of code points
    const char *typed;
};
// Must stay sorted and free of overlaps for the binary search in TypedStandIn. U+2013 lands on the
// range from U+2010 and gives "-"; U+200B lands on the one from U+2000, lies past its end and
// gives nothing.
constexpr StandIn STANDINS[] = {
    {0x00A0, 0x00A0, " "},   {0x00AB, 0x00AB, "\""},  {0x00B4, 0x00B4, "'"},  {0x00BB, 0x00BB, "\""},
    {0x00D7, 0x00D7, "x"},   {0x2000, 0x200A, " "},
    {0x2010, 0x2015, "-"},   {0x2018, 0x201B, "'"},   {0x201C, 0x201F, "\""}, {0x2024, 0x2024, "."},
    {0x2025, 0x2025, ".."},  {0x2026, 0x2026, "..."}, {0x2027, 0x2027, "-"},  {0x202F, 0x202F, " "},
    {0x2032, 0x2032, "'"},   {0x2033, 0x2033, "\""},  {0x2039, 0x203A, "'"},  {0x2043, 0x2043, "-"},
    {0x205F, 0x205F, " "},   {0x2212, 0x2212, "-"},   {0x3000, 0x3000, " "},
};

} // namespace

std::string_view TypedStandIn(char32_t u) {
    // The ranges are in order: the last one that begins at or before u.
    const StandIn *s = std::upper_bound(std::begin(STANDINS), std::end(STANDINS), u,
                                        [](char32_t v, const StandIn &r) { return v < r.from; });
    if (s == std::begin(STANDINS) || u > (--s)->to) return {};
    return s->typed;
}

bool Invisible(char32_t u) {
    return u == 0x00AD || (u >= 0x200B && u <= 0x200D) || u == 0x2060 || u == 0xFEFF;
}

char32_t Cp437ToUnicode(unsigned char c) { return CP437_GLYPH[c]; }

int UnicodeToCp437(char32_t u) {
    if (u == 0) return 0;
    if (u >= 0x10000) return -1;
    if (u < 128) return static_cast<int>(u);
    const ReverseTables &t = Tables();
    if (u < 0x100) return t.latin[u - 0x80] ? t.latin[u - 0x80] : -1;
    const Reverse *r = std::lower_bound(t.sorted.begin(), t.sorted.end(), Reverse{static_cast<char16_t>(u), 0});
    return r != t.sorted.end() && r->u == u ? r->code : -1;
}

char Cp437Lower(char c) {
    switch (static_cast<unsigned char>(c)) {
    case 0x8E: return static_cast<char>(0x84);
    case 0x99: return static_cast<char>(0x94);
    case 0x9A: return static_cast<char>(0x81);
    default: return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
}

void AppendUtf8(std::string &out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        // For U+00FC the two bytes are 0xC0 | 3 = C3 and 0x80 | 0x3C = BC.
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

std::string Cp437ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        if (c < 0x80) out += static_cast<char>(c);
        else AppendUtf8(out, CP437_GLYPH[c]);
    }
    return out;
}

long DecodeUtf8(std::string_view s, size_t &pos) {
    unsigned char c = static_cast<unsigned char>(s[pos]);
    int need;
    long u;
    if (c < 0x80) { ++pos; return c; }
    // C0 and C1 could only begin overlong forms, and F5 and above lie past U+10FFFF, so they are
    // refused as lead bytes.
    if (c >= 0xC2 && c <= 0xDF) { need = 1; u = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { need = 2; u = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { need = 3; u = c & 0x07; }
    else { ++pos; return -1; }
    // pos + need is the index of the last byte wanted. Each failure skips just one byte, so
    // callers' loops always advance and a good character after a broken lead is still read: in C3
    // 41 the 41 comes out as "A".
    if (pos + need >= s.size()) { ++pos; return -1; }
    for (int k = 1; k <= need; ++k) {
        unsigned char d = static_cast<unsigned char>(s[pos + k]);
        if ((d & 0xC0) != 0x80) { ++pos; return -1; }
        u = (u << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed.
    if ((need == 2 && u < 0x800) || (need == 3 && u < 0x10000) || u > 0x10FFFF ||
        (u >= 0xD800 && u <= 0xDFFF)) {
        ++pos;
        return -1;
    }
    pos += need + 1;
    return u;
}

bool IsUtf8Text(std::string_view s) {
    bool wide = false;
    for (size_t pos = 0; pos < s.size();) {
        // Eight ASCII bytes at a time: most texts are mostly ASCII.
        uint64_t eight;
        // The mask tests the top bit of all eight bytes, so byte order does not matter; memcpy
        // permits any alignment.
        if (pos + 8 <= s.size() && (memcpy(&eight, s.data() + pos, 8), !(eight & 0x8080808080808080))) {
            pos += 8;
            continue;
        }
        if (static_cast<unsigned char>(s[pos]) < 0x80) {
            ++pos;
            continue;
        }
        wide = true;
        if (DecodeUtf8(s, pos) < 0) return false;
    }
    // Empty and purely ASCII texts end here with false.
    return wide;
}

std::string Utf8ToCp437(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) {
        long u = DecodeUtf8(s, pos);
        int c = u < 0 ? -1 : UnicodeToCp437(static_cast<char32_t>(u));
        // Malformed bytes and characters without a code both arrive as -1 and vanish, while a NUL
        // is 0 and stays. TypedStandIn is not consulted, so an ellipsis is dropped here, not
        // turned into dots.
        if (c >= 0) out += static_cast<char>(c);
    }
    return out;
}
