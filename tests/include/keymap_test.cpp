/*
 * Checks the functions that turn terminal input into DOS-style key numbers: typed characters, key
 * names, escape sequences, Alt combinations and raw bytes. Most tests walk a table and put the
 * failing input into the message, so that one wrong row does not hide the others. The byte tests
 * go through Decode, which feeds a string byte by byte into one TypedBytes state and collects the
 * finished characters. Decode switches the process-wide LC_CTYPE for that time and puts it back,
 * so the tests do not depend on their order.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "console.h"
#include "keymap.h"

namespace {

// The expected key is an int because results go beyond a byte: extended keys come from ExtKey, and
// -1 means that there is no key.
struct CharCase {
    char32_t typed;
    int key;
};

TEST(KeymapTest, TypedCharactersBecomeCodePage437Keys) {
    // Printable characters can land below 32: U+00A7 gives 21 and U+263A gives 1, their code page
    // 437 positions, so a small key number alone does not prove a control key.
    const CharCase cases[] = {
        {U'a', 'a'},      {U' ', ' '},      {U'~', '~'},      {U'\u00E4', 0x84},
        {U'\u00F6', 0x94}, {U'\u00FC', 0x81}, {U'\u00C4', 0x8E}, {U'\u00D6', 0x99},
        {U'\u00DC', 0x9A}, {U'\u00DF', 0xE1}, {U'\u00A7', 21},   {U'\u00AB', 0xAE},
        {U'\u00B0', 0xF8}, {U'\u2591', 0xB0}, {U'\u263A', 1},    {U'\u00A0', 0xFF},
    };
    for (const CharCase &c : cases) EXPECT_EQ(KeyFromChar(c.typed), c.key) << std::hex << uint32_t(c.typed);
}

TEST(KeymapTest, ControlKeysKeepTheirDosMeaning) {
    const CharCase cases[] = {
        {8, 8},   {127, 8},  // Backspace, whatever the terminal sends
        {13, 13}, {10, 13},  // Enter
        {27, 27}, {9, 9},    {3, 3}, {19, 19}, {26, 26},  // Escape, Tab, Ctrl-C/S/Z
    };
    for (const CharCase &c : cases) EXPECT_EQ(KeyFromChar(c.typed), c.key) << int(c.typed);
}

// The values include a surrogate (0xD800), the first number past Unicode (0x110000) and the
// largest 32-bit value, so a table lookup has to cope with the full range of char32_t.
TEST(KeymapTest, CharactersWithoutCodeAreDroppedNotReplaced) {
    // 0 would be taken for the first half of an extended key.
    for (char32_t u : {U'\0', U'\u20AC', U'\u0153', U'\u4E2D', U'\U0001F600', char32_t(0xD800),
                       char32_t(0x110000), char32_t(0xFFFFFFFF)})
        EXPECT_EQ(KeyFromChar(u), -1) << std::hex << uint32_t(u);
}

TEST(KeymapTest, NamedKeysBecomeScanCodes) {
    // Function keys follow 58 + n, so KEY_F(6) is scan code 64. Two names may share one key:
    // KEY_FIND counts as Home (71) and KEY_SELECT as End (79).
    const struct {
        const char *name;
        int key;
    } cases[] = {
        {"KEY_BACKSPACE", 8},          {"KEY_ENTER", 13},
        {"KEY_F(1)", ExtKey(59)},      {"KEY_F(6)", ExtKey(64)},
        {"KEY_F(8)", ExtKey(66)},      {"KEY_F(10)", ExtKey(68)},
        {"KEY_HOME", ExtKey(71)},      {"KEY_FIND", ExtKey(71)},
        {"KEY_UP", ExtKey(72)},        {"KEY_PPAGE", ExtKey(73)},
        {"KEY_LEFT", ExtKey(75)},      {"KEY_RIGHT", ExtKey(77)},
        {"KEY_END", ExtKey(79)},       {"KEY_SELECT", ExtKey(79)},
        {"KEY_DOWN", ExtKey(80)},      {"KEY_NPAGE", ExtKey(81)},
        {"KEY_IC", ExtKey(82)},        {"KEY_DC", ExtKey(83)},
        {"kLFT5", ExtKey(115)},        {"kRIT5", ExtKey(116)},
        {"kNXT5", ExtKey(118)},        {"kPRV5", ExtKey(132)},
    };
    for (const auto &c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
}

TEST(KeymapTest, UnknownNamedKeysAreDropped) {
    // Near misses of valid names: F0 and F11 lie just outside the range, the bracket forms are
    // malformed, and key_left shows that case matters.
    for (const char *name : {"KEY_F(0)", "KEY_F(11)", "KEY_F(1", "KEY_F()", "KEY_F(1x)", "KEY_F(-1)",
                             "KEY_MOUSE", "KEY_BTAB", "kLFT3", "key_left", "", "UNKNOWN KEY"})
        EXPECT_EQ(KeyFromName(name), -1) << name;
}

TEST(KeymapTest, RawSequencesAreDistinctEscapeSequencesOfKnownKeys) {
    std::set<std::string> seen;
    ASSERT_FALSE(RawKeys().empty());
    for (const RawKey &k : RawKeys()) {
        // The messages print from seq + 1 to leave out the Escape byte, which a terminal would
        // otherwise act on.
        EXPECT_EQ(k.seq[0], '\033') << k.seq + 1;
        EXPECT_GT(std::strlen(k.seq), 2u) << k.seq + 1;
        EXPECT_TRUE(IsExtKey(k.key)) << k.seq + 1;
        // insert() reports false in second when the sequence is already in the set, which would
        // make the choice of key ambiguous.
        EXPECT_TRUE(seen.insert(k.seq).second) << "twice: " << k.seq + 1;
    }
    // The 5 after the semicolon is the Ctrl modifier: Ctrl with Left, Right, Page Up and Page Down
    // must be in the table.
    EXPECT_TRUE(seen.count("\033[1;5D") && seen.count("\033[1;5C") && seen.count("\033[5;5~") &&
                seen.count("\033[6;5~"));
}

TEST(KeymapTest, AltKeysBecomePcScanCodes) {
    // Letters are numbered along the keyboard rows, q to p as 16 to 25 and a to l from 30, with y
    // at 21 and z at 44 as on a US keyboard. Upper and lower case give the same code, and 127 and
    // 8 both count as Backspace.
    const CharCase cases[] = {
        {U'q', ExtKey(16)}, {U'p', ExtKey(25)}, {U'a', ExtKey(30)}, {U'l', ExtKey(38)},
        {U'z', ExtKey(44)}, {U'm', ExtKey(50)}, {U'x', ExtKey(45)}, {U'X', ExtKey(45)},
        {U'y', ExtKey(21)}, {U'Y', ExtKey(21)}, {U'1', ExtKey(120)}, {U'9', ExtKey(128)},
        {U'0', ExtKey(129)}, {27, ExtKey(1)},  {127, ExtKey(14)},  {8, ExtKey(14)},
        {13, ExtKey(28)},   {9, ExtKey(165)},
    };
    for (const CharCase &c : cases) EXPECT_EQ(AltKey(c.typed), c.key) << std::hex << uint32_t(c.typed);
    // No scan code, and never Escape or a typed character.
    for (char32_t u : {U' ', U'.', U'[', U'\u00FC', U'\u20AC', char32_t(0)}) EXPECT_EQ(AltKey(u), -1) << uint32_t(u);
}

// The characters that a run of typed bytes gives in a locale, or read as
// UTF-8 whatever the locale.
std::vector<char32_t> Decode(const char *locale, const std::string &bytes, bool utf8 = false) {
    // Copied into a string because the next setlocale call may overwrite the buffer behind the
    // returned pointer.
    std::string old = setlocale(LC_CTYPE, nullptr);
    // EXPECT rather than ASSERT: ASSERT cannot be used in a function that returns a value, and the
    // old locale still has to be restored below.
    EXPECT_NE(setlocale(LC_CTYPE, locale), nullptr) << locale;
    TypedBytes typed;
    typed.utf8 = utf8;
    std::vector<char32_t> out;
    for (unsigned char b : bytes) {
        char32_t u;
        // u holds a character only when TypedByte returns true; until then the bytes of an
        // unfinished sequence wait in typed.
        if (TypedByte(typed, b, u)) out.push_back(u);
    }
    setlocale(LC_CTYPE, old.c_str());
    return out;
}

TEST(KeymapTest, TypedBytesThatAreNoCharacterAreDropped) {
    using V = std::vector<char32_t>;
    // A broken sequence must not swallow what follows it: after the lone \xC3 both x and Enter
    // still arrive.
    const struct {
        const char *locale;
        std::string bytes;
        V chars;
    } cases[] = {
        {"C.UTF-8", "a\xC3\xBC\xC3\x9F", V{U'a', U'\u00FC', U'\u00DF'}},
        {"C.UTF-8", "\xE2\x82\xAC", V{U'\u20AC'}},
        {"C.UTF-8", "\xFF" "x", V{U'x'}},                        // never a UTF-8 byte
        {"C.UTF-8", "\xC3" "x\r", V{U'x', U'\r'}},              // a lone lead byte
        {"C.UTF-8", "\xFC\x1B", V{27}},                       // Latin-1 ü, then Escape
        {"C.UTF-8", "\xC3\xC3\xBC", V{U'\u00FC'}},           // a new lead byte starts again
        {"C.UTF-8", "\xBC\xBC\xBC" "z", V{U'z'}},                // stray continuation bytes
        {"C.UTF-8", "\xC0\xAF" "q", V{U'q'}},                     // overlong form of /
        {"C", "\xC3\xBC" "ok", V{U'o', U'k'}},                   // UTF-8 ü under LANG=C
        {"C", "\xFF\x1B", V{27}},
    };
    for (const auto &c : cases) EXPECT_EQ(Decode(c.locale, c.bytes), c.chars) << c.locale << " " << c.bytes;
}

TEST(KeymapTest, TypedUtf8IsDecodedUnderALocaleWithoutIt) {
    using V = std::vector<char32_t>;
    // The same faults as above, now with utf8 set under the C locale. ED A0 80 would decode to
    // U+D800 and F4 90 80 80 to U+110000, one past the end of Unicode.
    const struct {
        std::string bytes;
        V chars;
    } cases[] = {
        {"\xC3\xB6\xC3\xA4\xC3\xBC\xC3\x9F", V{U'\u00F6', U'\u00E4', U'\u00FC', U'\u00DF'}},
        {"a\xE2\x82\xAC\xF0\x9F\x98\x80", V{U'a', U'\u20AC', U'\U0001F600'}},
        {"\xFF" "x", V{U'x'}},                   // never a UTF-8 byte
        {"\xC3" "x\r", V{U'x', U'\r'}},          // a lone lead byte
        {"\xFC\x1B", V{27}},                     // Latin-1 ü, then Escape
        {"\xC3\xC3\xBC", V{U'\u00FC'}},          // a new lead byte starts again
        {"\xBC\xBC\xBC" "z", V{U'z'}},            // stray continuation bytes
        {"\xC0\xAF" "q\xE0\x80\xAF" "r", V{U'q', U'r'}},  // overlong forms of /
        {"\xED\xA0\x80" "s", V{U's'}},           // a surrogate
        {"\xF4\x90\x80\x80" "t\xF5" "u", V{U't', U'u'}},  // beyond U+10FFFF
    };
    for (const auto &c : cases) EXPECT_EQ(Decode("C", c.bytes, true), c.chars) << c.bytes;
}

TEST(KeymapTest, TypedBytesAreDecodedByALatin1Locale) {
    if (!setlocale(LC_CTYPE, "de_DE.ISO-8859-1")) GTEST_SKIP() << "de_DE.ISO-8859-1 is not installed";
    // Undoes the probe above. Decode returns to the locale it finds, so without this line Latin-1
    // would stay set for later tests.
    setlocale(LC_CTYPE, "C");
    // The literal is split before "a" because a is a hex digit and would otherwise become part of
    // the \xFF escape.
    EXPECT_EQ(Decode("de_DE.ISO-8859-1", "\xFC\xC4\xDF\xFF" "a"),
              (std::vector<char32_t>{U'\u00FC', U'\u00C4', U'\u00DF', U'\u00FF', U'a'}));
}

} // namespace
