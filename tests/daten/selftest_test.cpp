/*
 * Checks the self test of the program file: an untouched or stripped copy of the built program
 * passes, while a copy with a single changed bit is reported. The tests work on copies in the
 * fixture's directory, change or stamp them there, and hand the path to CheckProgramFile for its
 * verdict or to SelfTestFile for the warning on the screen. Stamping runs the separate
 * velmor_addchecksum program.
 */
#include <link.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "program.h"
#include "trainer_fixture.h"

namespace {

class SelfTestTest : public TrainerTest {
protected:
    // A copy of the built program, byte for byte.
    std::string CopyOfProgram() {
        std::string copy = Dir() + "/velmor";
        std::filesystem::copy_file(VELMOR_BINARY_DIR "/daten/velmor", copy);
        return copy;
    }

    static void FlipByte(const std::string &path, long at) {
        // Opening with both in and out keeps the existing contents; out alone would empty the
        // file.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        // XOR with 1 is its own inverse, so a second call at the same offset restores the file.
        // The seek before the write is required, as get has moved the position on by one.
        f.seekg(at);
        char c;
        f.get(c);
        f.seekp(at);
        f.put(static_cast<char>(c ^ 0x01));
    }

    static int Stamp(const std::string &path) {
        return system((VELMOR_BINARY_DIR "/daten/velmor_addchecksum " + path).c_str());
    }
};

TEST_F(SelfTestTest, CopiedProgramVerifiesAndChangedOneDoesNot) {
    std::string copy = CopyOfProgram();
    EXPECT_EQ(CheckProgramFile(copy.c_str()), SELFTEST_OK);
    long size = static_cast<long>(std::filesystem::file_size(copy));
    // The trailer is 16 bytes, so size - 17 is the last byte before it.
    for (long at : {0L, size / 2, size - 17}) {
        FlipByte(copy, at);
        EXPECT_EQ(CheckProgramFile(copy.c_str()), SELFTEST_CHANGED) << at;
        FlipByte(copy, at);
    }
    // This byte lies inside the trailer: a damaged checksum counts as a change, not as a missing
    // one.
    FlipByte(copy, size - 1);
    EXPECT_EQ(CheckProgramFile(copy.c_str()), SELFTEST_CHANGED);
}

// A distribution's strip step rewrites the file without the trailer; every
// byte that runs is still checked. The first command is Debian's.
TEST_F(SelfTestTest, StrippedProgramStillVerifiesAndChangedCodeDoesNot) {
    for (const char *strip : {"strip --remove-section=.comment --remove-section=.note --strip-unneeded",
                              "strip --strip-all", "strip --strip-debug"}) {
        std::string copy = CopyOfProgram();
        ASSERT_EQ(system((std::string(strip) + " " + copy).c_str()), 0) << strip;
        EXPECT_EQ(CheckProgramFile(copy.c_str()), SELFTEST_OK) << strip;
        // The entry point's first instruction; the linker lays code out at
        // the file offset of its address.
        ElfW(Ehdr) header;
        std::ifstream(copy, std::ios::binary).read(reinterpret_cast<char *>(&header), sizeof header);
        FlipByte(copy, static_cast<long>(header.e_entry));
        EXPECT_EQ(CheckProgramFile(copy.c_str()), SELFTEST_CHANGED) << strip;
        // copy_file refuses an existing target, so the next round needs the name free.
        std::filesystem::remove(copy);
    }
}

TEST_F(SelfTestTest, FilesWithoutTrailerOrUnreadableAreFlagged) {
    EXPECT_EQ(CheckProgramFile(WriteFile("plain", "#!/bin/sh\n").c_str()), SELFTEST_NO_CHECKSUM);
    EXPECT_EQ(CheckProgramFile(WriteFile("empty", "").c_str()), SELFTEST_NO_CHECKSUM);
    EXPECT_EQ(CheckProgramFile((Dir() + "/fehlt").c_str()), SELFTEST_UNREADABLE);
    // Linux lets a directory be opened for reading, but the read itself fails.
    EXPECT_EQ(CheckProgramFile(Dir().c_str()), SELFTEST_UNREADABLE);
}

TEST_F(SelfTestTest, StampingTwiceGivesTheSameFile) {
    // The explicit length 9 keeps the zero byte and what follows it: 3 + 1 + 5.
    std::string file = WriteFile("prog", std::string("any\0bytes", 9));
    ASSERT_EQ(Stamp(file), 0);
    EXPECT_EQ(CheckProgramFile(file.c_str()), SELFTEST_OK);
    auto size = std::filesystem::file_size(file);
    EXPECT_EQ(size, 9u + 16u);
    ASSERT_EQ(Stamp(file), 0);
    EXPECT_EQ(std::filesystem::file_size(file), size);
    EXPECT_EQ(CheckProgramFile(file.c_str()), SELFTEST_OK);
}

TEST_F(SelfTestTest, WarningOnlyForAChangedProgram) {
    std::string copy = CopyOfProgram();
    // The key stays queued if no warning appears; the changed copy's warning then uses it up.
    TestKey(13);
    SelfTestFile(copy.c_str());
    EXPECT_EQ(TestKeysLeft(), 1u);

    FlipByte(copy, 100);
    SelfTestFile(copy.c_str());
    EXPECT_EQ(TestKeysLeft(), 0u);
    EXPECT_TRUE(ScreenShows("Die Programmdatei ist ver\x84ndert worden!"));
}

} // namespace
