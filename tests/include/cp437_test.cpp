#include <gtest/gtest.h>

#include "cp437.h"

namespace {

// What a byte's glyph stands for, read straight from the glyph table: a
// character below 128 is itself, any other the lowest byte that shows it.
int FromTheTable(char32_t u) {
    if (u < 128) return static_cast<int>(u);
    for (int c = 1; c < 256; ++c)
        if (CP437_GLYPH[c] == u) return c;
    return -1;
}

TEST(Cp437Test, EveryCharacterFindsTheByteTheGlyphTableGivesIt) {
    for (char32_t u = 0; u < 0x11000; ++u) ASSERT_EQ(UnicodeToCp437(u), FromTheTable(u)) << std::hex << "U+" << static_cast<unsigned>(u);
    EXPECT_EQ(UnicodeToCp437(0x10FFFF), -1);
}

} // namespace
