#include <gtest/gtest.h>

#include <filesystem>

#include "safefile.h"
#include "support.h"

namespace {

// A save that ends without being closed, as when its writer returns early,
// costs the file nothing and leaves no temporary file beside it.
TEST(SafeFileTest, AnOpenFileThatEndsIsRolledBack) {
    TempDir dir;
    for (bool append : {false, true}) {
        dir.File("erg.txt", "alt\n");
        {
            SafeFile sf;
            ASSERT_TRUE(OpenSafe(sf, (dir / "erg.txt").c_str(), append));
            fputs("neu\n", sf.fp);
        }
        EXPECT_EQ(ReadBytes(dir / "erg.txt"), "alt\n") << (append ? "append" : "replace");
        int files = 0;
        for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir.path())) ++files;
        EXPECT_EQ(files, 1) << (append ? "append" : "replace");
    }
}

} // namespace
