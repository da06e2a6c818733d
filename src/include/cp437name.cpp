#include "cp437name.h"

#include "cp437.h"

namespace {

// The code page's letters that decompose into an ASCII letter and one
// combining mark, as macOS and some archives write them in names.
struct Composed {
    unsigned char code;
    char base;
    char32_t mark;
};
constexpr Composed COMPOSED[] = {
    {0x80, 'C', 0x0327}, {0x81, 'u', 0x0308}, {0x82, 'e', 0x0301}, {0x83, 'a', 0x0302},
    {0x84, 'a', 0x0308}, {0x85, 'a', 0x0300}, {0x86, 'a', 0x030A}, {0x87, 'c', 0x0327},
    {0x88, 'e', 0x0302}, {0x89, 'e', 0x0308}, {0x8A, 'e', 0x0300}, {0x8B, 'i', 0x0308},
    {0x8C, 'i', 0x0302}, {0x8D, 'i', 0x0300}, {0x8E, 'A', 0x0308}, {0x8F, 'A', 0x030A},
    {0x90, 'E', 0x0301}, {0x93, 'o', 0x0302}, {0x94, 'o', 0x0308}, {0x95, 'o', 0x0300},
    {0x96, 'u', 0x0302}, {0x97, 'u', 0x0300}, {0x98, 'y', 0x0308}, {0x99, 'O', 0x0308},
    {0x9A, 'U', 0x0308}, {0xA0, 'a', 0x0301}, {0xA1, 'i', 0x0301}, {0xA2, 'o', 0x0301},
    {0xA3, 'u', 0x0301}, {0xA4, 'n', 0x0303}, {0xA5, 'N', 0x0303},
};

// The letter base and mark make, or 0 when the code page has none.
char Compose(char base, char32_t mark) {
    for (const Composed &c : COMPOSED)
        if (c.base == base && c.mark == mark) return static_cast<char>(c.code);
    return 0;
}

// The code page byte for the UTF-8 character of len bytes at s, when that
// byte gives back exactly these bytes; else 0. ASCII stays out: it is
// itself in both.
char SpelledByte(std::string_view s) {
    size_t pos = 0;
    long u = DecodeUtf8(s, pos);
    int c = u < 0x80 ? -1 : UnicodeToCp437(static_cast<char32_t>(u));
    if (c < 0x80) return 0;
    std::string back;
    AppendUtf8(back, CP437_GLYPH[c]);
    return back == s.substr(0, pos) ? static_cast<char>(c) : 0;
}

// Shows the raw bytes of a name: one stand-in per character or stray byte,
// a combining mark folded into the letter before it where the code page
// has that letter.
void ShowRaw(std::string &out, std::string_view raw) {
    for (size_t pos = 0; pos < raw.size();) {
        long u = DecodeUtf8(raw, pos);
        char letter = u >= 0x300 && u <= 0x36F && !out.empty() ? Compose(out.back(), static_cast<char32_t>(u)) : 0;
        if (letter) out.back() = letter;
        else out += NAME_STANDIN;
    }
}

} // namespace

std::string OsName(const char *cp437) {
    std::string out;
    for (const char *p = cp437; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (*p == NAME_RAW && p[1]) out += *++p;
        else if (c < 0x80) out += *p;
        else AppendUtf8(out, CP437_GLYPH[c]);
    }
    return out;
}

std::string FromOsName(const char *os) {
    std::string_view s = os;
    std::string out;
    for (size_t pos = 0; pos < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[pos]);
        if (c < 0x80 && s[pos] != NAME_RAW) {
            out += s[pos++];
            continue;
        }
        size_t next = pos;
        DecodeUtf8(s, next);
        if (char b = c >= 0x80 ? SpelledByte(s.substr(pos, next - pos)) : 0) {
            out += b;
            pos = next;
            continue;
        }
        for (; pos < next; ++pos) {
            out += NAME_RAW;
            out += s[pos];
        }
    }
    return out;
}

std::string ShownName(std::string_view name) {
    std::string out, raw;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == NAME_RAW && i + 1 < name.size()) {
            raw += name[++i];
            continue;
        }
        ShowRaw(out, raw);
        raw.clear();
        out += name[i];
    }
    ShowRaw(out, raw);
    return out;
}
