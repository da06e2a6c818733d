/*
 * Checks how the installer turns a typed path into a usable directory. Each test puts a path into
 * a fixed buffer, passes it to FileExists or DirExists, and then checks both the result and the
 * buffer, which these calls rewrite in place to end in a separator. Where a directory is missing,
 * the keys must be queued before the call, because DirExists runs the consent dialogue itself.
 * DirError and Made carry the reason for a failure and the directories created.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "installtest.h"
#include "ordinaryuser.h"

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
    // The separator is added even when the answer is 0. An empty path becomes "/", so that case
    // looks for velmor.sh in the root directory and expects none there.
    for (const Case &c : cases) {
        SetPath(path, c.given);
        EXPECT_EQ(FileExists(path, PATHSIZE, "velmor.sh"), c.result) << c.given;
        EXPECT_EQ(path, c.after);
    }
}

TEST_F(PathsTest, FileExistsRefusesAPathWithoutRoomForTheSeparator) {
    // PATHSIZE - 1 letters and the closing zero fill the buffer exactly; a slash would need one
    // byte more.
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
    // Nothing was presented, so no dialogue appeared.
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
        // The ENTER case leaves the directory behind; without this the next case would find it and
        // have nothing to ask.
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

TEST_F(PathsTest, DirectoryThatCannotBeWrittenOrMadeGivesZeroAndTheReason) {
    tmp.File("datei", "x");
    struct Case {
        std::string dir;
        bool asked;  // whether creating it is offered
        int error;
    } cases[] = {
        // Below a regular file, at any depth.
        {tmp / "datei/velmor", true, EEXIST},
        {tmp / "datei/a/b", true, EEXIST},
        // A directory that is there but takes no files, even from root, is
        // not offered for creating.
        {"/proc", false, EACCES},
    };
    for (const Case &c : cases) {
        TestReset();
        TestKeys({ENTER});
        SetPath(path, c.dir);
        EXPECT_EQ(DirExists(path, PATHSIZE), 0) << c.dir;
        EXPECT_EQ(path, c.dir + "/");
        // ENTER is queued in each case, so the count tells whether a dialogue took it: 0 left when
        // asked, 1 when not.
        EXPECT_EQ(TestKeysLeft(), c.asked ? 0u : 1u) << c.dir;
        EXPECT_EQ(DirError, c.error) << c.dir;
    }
    EXPECT_EQ(ReadBytes(tmp / "datei"), "x");
    EXPECT_EQ(SystemReason(EACCES), "keine Berechtigung");
    EXPECT_EQ(SystemReason(ENOTDIR), "ein Teil des Pfades ist kein Verzeichnis");
    EXPECT_EQ(SystemReason(EFBIG), SystemReason(ENOSPC));
}

TEST_F(PathsTest, MissingParentsAreCreatedAndNotedForTheCleanUp) {
    std::string dir = tmp / "a/b/c";
    TestKeys({ENTER});
    SetPath(path, dir);
    EXPECT_EQ(DirExists(path, PATHSIZE), 1);
    EXPECT_TRUE(IsDirectory(dir.c_str()));
    // One ENTER covers all three levels. Parents are noted before their children, and tmp itself,
    // which was already there, is not listed.
    EXPECT_EQ(Made, (std::vector<std::string>{tmp / "a", tmp / "a/b", tmp / "a/b/c"}));
}

TEST_F(PathsTest, ReadOnlyDirectoryIsNotWritable) {
    tmp.Dir("ro");
    chmod((tmp / "ro").c_str(), 0555);
    // Under root the body runs in a forked child, whose path and DirError the parent never sees,
    // so the checks must stay inside it.
    AsOrdinaryUser(tmp.path(), [&] {
        SetPath(path, tmp / "ro");
        EXPECT_EQ(DirExists(path, PATHSIZE), 0);
        EXPECT_EQ(DirError, EACCES);
        EXPECT_EQ(TestKeysLeft(), 0u);
    });
}

} // namespace
