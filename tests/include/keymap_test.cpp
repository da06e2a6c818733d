#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "console.h"
#include "keymap.h"

namespace {

struct CharCase {
    char32_t typed;
    int key;
};

TEST(KeymapTest, TypedCharactersBecomeCodePage437Keys) {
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

TEST(KeymapTest, CharactersWithoutCodeAreDroppedNotReplaced) {
    // 0 would be taken for the first half of an extended key.
    for (char32_t u : {U'\0', U'\u20AC', U'\u0153', U'\u4E2D', U'\U0001F600', char32_t(0xD800),
                       char32_t(0x110000), char32_t(0xFFFFFFFF)})
        EXPECT_EQ(KeyFromChar(u), -1) << std::hex << uint32_t(u);
}

TEST(KeymapTest, NamedKeysBecomeScanCodes) {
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
    for (const char *name : {"KEY_F(0)", "KEY_F(11)", "KEY_F(1", "KEY_F()", "KEY_F(1x)", "KEY_F(-1)",
                             "KEY_MOUSE", "KEY_BTAB", "kLFT3", "key_left", "", "UNKNOWN KEY"})
        EXPECT_EQ(KeyFromName(name), -1) << name;
}

TEST(KeymapTest, RawSequencesAreDistinctEscapeSequencesOfKnownKeys) {
    std::set<std::string> seen;
    ASSERT_FALSE(RawKeys().empty());
    for (const RawKey &k : RawKeys()) {
        EXPECT_EQ(k.seq[0], '\033') << k.seq + 1;
        EXPECT_GT(std::strlen(k.seq), 2u) << k.seq + 1;
        EXPECT_TRUE(IsExtKey(k.key)) << k.seq + 1;
        EXPECT_TRUE(seen.insert(k.seq).second) << "twice: " << k.seq + 1;
    }
    EXPECT_TRUE(seen.count("\033[1;5D") && seen.count("\033[1;5C") && seen.count("\033[5;5~") &&
                seen.count("\033[6;5~"));
}

} // namespace
