#include <sys/stat.h>
#include <unistd.h>

#include "installtest.h"

namespace {

class PathsTest : public InstallTest {
protected:
    TempDir tmp;
    char path[PATHSIZE];
};

TEST_F(PathsTest, FileExistsAppendsTheSeparator) {
    tmp.File("velmor.sh", "#!/bin/sh\n");
    struct Case {
        std::string given, after;
        int result;
    } cases[] = {
        {tmp.path(), tmp.path() + "/", 1},
        {tmp.path() + "/", tmp.path() + "/", 1},
        {tmp / "missing", tmp / "missing/", 0},
        {"", "/", 0},
    };
    for (const Case &c : cases) {
        SetPath(path, c.given);
        EXPECT_EQ(FileExists(path, PATHSIZE, "velmor.sh"), c.result) << c.given;
        EXPECT_EQ(path, c.after);
    }
}

TEST_F(PathsTest, FileExistsRefusesAPathWithoutRoomForTheSeparator) {
    std::string full(PATHSIZE - 1, 'a');
    SetPath(path, full);
    EXPECT_EQ(FileExists(path, PATHSIZE, "velmor.sh"), 0);
    EXPECT_EQ(path, full);
}

TEST_F(PathsTest, WritableDirectoryNeedsNoQuestionAndKeepsOneSeparator) {
    for (const std::string &given : {tmp.path(), tmp.path() + "/", tmp.path() + "///"}) {
        SetPath(path, given);
        EXPECT_EQ(DirExists(path, PATHSIZE), 1);
        EXPECT_EQ(path, tmp.path() + "/");
    }
    EXPECT_EQ(TestPresents(), 0);
    EXPECT_FALSE(std::filesystem::exists(tmp / "test.tmp"));
}

TEST_F(PathsTest, AFileNamedLikeTheProbeIsLeftAlone) {
    tmp.File("test.tmp", "the user's notes");
    SetPath(path, tmp.path());
    EXPECT_EQ(DirExists(path, PATHSIZE), 1);
    EXPECT_EQ(ReadBytes(tmp / "test.tmp"), "the user's notes");
}

TEST_F(PathsTest, MissingDirectoryIsCreatedOnlyWithConsent) {
    struct Case {
        std::initializer_list<int> keys;
        int result;
    } cases[] = {
        {{ENTER}, 1},
        {{RIGHT, ENTER}, 0},
        {{ESC}, 0},
    };
    for (const Case &c : cases) {
        TestReset();
        std::string dir = tmp / "neu";
        std::filesystem::remove(dir);
        TestKeys(c.keys);
        SetPath(path, dir + "/");
        EXPECT_EQ(DirExists(path, PATHSIZE), c.result);
        EXPECT_EQ(path, dir + "/");
        EXPECT_EQ(IsDirectory(dir.c_str()), c.result == 1);
        EXPECT_TRUE(OnScreen(" Info "));
        EXPECT_TRUE(OnScreen("  Ich erstelle Verzeichnis  "));
        EXPECT_TRUE(OnScreen("  '" + dir + "'.  "));
        EXPECT_TRUE(OnScreen(" OK   Nein, abbrechen! "));
    }
}

TEST_F(PathsTest, DirectoryThatCannotBeWrittenOrMadeGivesZero) {
    tmp.File("datei", "x");
    // Below a regular file; a directory that takes no files even from root.
    for (const std::string &dir : {tmp / "datei/velmor", std::string("/proc")}) {
        TestReset();
        TestKeys({ENTER});
        SetPath(path, dir);
        EXPECT_EQ(DirExists(path, PATHSIZE), 0) << dir;
        EXPECT_EQ(path, dir + "/");
        EXPECT_EQ(TestKeysLeft(), 0u) << dir;
    }
    EXPECT_EQ(ReadBytes(tmp / "datei"), "x");
}

TEST_F(PathsTest, ReadOnlyDirectoryIsNotWritable) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
    tmp.Dir("ro");
    chmod((tmp / "ro").c_str(), 0555);
    TestKeys({ENTER});
    SetPath(path, tmp / "ro");
    EXPECT_EQ(DirExists(path, PATHSIZE), 0);
    chmod((tmp / "ro").c_str(), 0755);
}

} // namespace
