/*
 * Installs a small source tree into a temporary directory with scripted answers, breaks off or
 * finishes, and checks what CleanUp deletes and what it leaves. FromDir and MainDir are set first,
 * then CreateDirs copies and CleanUp takes back its work, so the order of these calls is fixed.
 * At(n, keys) scripts the answers by step, and TestKeys queues them directly. CreateDirs gives 0
 * when broken off and 1 when finished; CleanUp gives 1 when confirmed and 0 when declined.
 */
#include <unistd.h>

#include "installtest.h"

namespace fs = std::filesystem;

namespace {

class CleanUpTest : public InstallTest {
protected:
    TempDir src, dst;

    void SetUp() override {
        InstallTest::SetUp();
        for (const char *f : {"velmor.sh", "LEHRER/anleitung.txt", "VM/velmor", "VM/LEKTION/L1.VMT",
                              "VM/UEBUNGEN/U1.VMT", "VM/TEXTE/T1.VMT"}) {
            // File does not create parent directories, so they have to exist first.
            fs::create_directories(fs::path(src / f).parent_path());
            // The content of a source file is its own relative path, which tells a new copy from
            // an older file holding "alt" or "old".
            src.File(f, f);
        }
        SetPath(FromDir, src.path() + "/");
    }
};

TEST_F(CleanUpTest, DeletesTheMarkedRowsFromTheLastToTheFirst) {
    std::string base = dst / "ziel";
    fs::create_directories(base + "/LEHRER");
    dst.File("ziel/LEHRER/alt.txt", "old");
    dst.File("ziel/notizen.txt", "mine");
    SetPath(MainDir, base + "/");
    At(1, {RIGHT, ENTER}); // row 1: no
    At(2, {ENTER});        // VM: create
    At(3, {ENTER});        // row 3: yes
    At(4, {ENTER, ESC});   // VM/LEKTION: create; Escape while it is copied
    At(5, {'x'});
    At(6, {RIGHT, ENTER}); // Abbruch: Abbrechen
    ASSERT_EQ(CreateDirs(), 0);
    EXPECT_EQ(MainDir, base + "/");
    At(7, {ENTER});
    EXPECT_EQ(CleanUp(), 1);
    ConsoleFlushOut();
    int first = RowOf("(del " + base + "/VM/LEKTION/*.*)");
    ASSERT_GT(first, 0);
    // Subdirectories go before the directory that holds them, as a directory can be removed only
    // once it is empty.
    EXPECT_EQ(RowOf("(del " + base + "/VM/*.*)"), first + 1);
    EXPECT_EQ(RowOf("(del " + base + "/*.*)"), first + 2);
    // The break came before this row was copied, so it is not marked; LEHRER was declined and is
    // not marked either.
    EXPECT_FALSE(OnScreen("UEBUNGEN"));
    EXPECT_FALSE(OnScreen("LEHRER/*.*"));
    EXPECT_FALSE(fs::exists(base + "/VM"));
    EXPECT_FALSE(fs::exists(base + "/velmor.sh"));
    // The base directory itself stays, because it still holds files that were there before.
    EXPECT_EQ(ReadBytes(base + "/notizen.txt"), "mine");
    EXPECT_EQ(ReadBytes(base + "/LEHRER/alt.txt"), "old");
    EXPECT_EQ(TestKeysLeft(), 0u);
}

// Breaking off a re-install leaves the earlier installation as it was or
// with complete new copies, and the clean-up deletes nothing of it.
TEST_F(CleanUpTest, BreakingOffAReinstallKeepsTheEarlierInstallation) {
    std::string base = dst / "ziel";
    for (const char *d : {"LEHRER", "VM/LEKTION", "VM/UEBUNGEN", "VM/TEXTE"}) fs::create_directories(base + "/" + d);
    for (const char *f : {"velmor.sh", "VM/velmor", "VM/LEKTION/L1.VMT"}) dst.File(std::string("ziel/") + f, "alt");
    SetPath(MainDir, base + "/");
    At(1, {RIGHT, ENTER, ESC}); // row 1: no; Escape while the program directory is copied
    At(2, {'x'});
    At(3, {RIGHT, ENTER});      // Abbruch: Abbrechen
    ASSERT_EQ(CreateDirs(), 0);
    At(4, {ENTER});
    EXPECT_EQ(CleanUp(), 1);
    // This copy was complete before Escape came. It replaced an existing file, so the clean-up
    // leaves the new content in place instead of deleting it.
    EXPECT_EQ(ReadBytes(base + "/velmor.sh"), "velmor.sh");
    EXPECT_EQ(ReadBytes(base + "/VM/velmor"), "alt");
    EXPECT_EQ(ReadBytes(base + "/VM/LEKTION/L1.VMT"), "alt");
    // velmor and the three rows below, no half copy beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(base + "/VM"), {}), 4);
    EXPECT_EQ(TestKeysLeft(), 0u);
}

TEST_F(CleanUpTest, ParentsMadeForANewBaseGoWithIt) {
    std::string base = dst / "neu/tief/ziel";
    SetPath(MainDir, base);
    TestKeys({ENTER});
    // None of the three levels exists yet. DirExists has to run before CreateDirs, since it gets
    // the base made after the user confirms with Enter.
    ASSERT_EQ(DirExists(MainDir, PATHSIZE), 1);
    At(1, {ESC});
    At(2, {ENTER});
    At(3, {ESC, ESC, ESC});
    ASSERT_EQ(CreateDirs(), 1);
    At(4, {ENTER});
    EXPECT_EQ(CleanUp(), 1);
    EXPECT_TRUE(fs::is_empty(dst.path()));
}

TEST_F(CleanUpTest, DeclinedCleanUpLeavesEverything) {
    // Two ways to decline: moving to the second button and pressing Enter, or Escape.
    for (std::initializer_list<int> keys : {std::initializer_list<int>{RIGHT, ENTER}, {ESC}}) {
        TestReset();
        // SetUp runs once per test, not per round, so the state is reset here and FromDir set
        // again. Removing base drops the copies of the round before.
        ResetInstall();
        SetPath(FromDir, src.path() + "/");
        std::string base = dst / "ziel";
        fs::remove_all(base);
        fs::create_directory(base);
        SetPath(MainDir, base + "/");
        At(1, {ESC});
        At(2, {ENTER});
        At(3, {ESC, ESC, ESC});
        EXPECT_EQ(CreateDirs(), 1);
        TestKeys(keys);
        EXPECT_EQ(CleanUp(), 0);
        EXPECT_TRUE(OnScreen("  Ich l\x94sche wieder alles bisher  "));
        EXPECT_TRUE(OnScreen(" OK   Nein, abbrechen "));
        EXPECT_EQ(ReadBytes(base + "/VM/velmor"), "VM/velmor");
        EXPECT_EQ(ReadBytes(base + "/velmor.sh"), "velmor.sh");
    }
}

// Names a user may type: no character of them may reach a shell.
TEST_F(CleanUpTest, PathsTypedByTheUserStayPlainPaths) {
    const std::string names[] = {
        "mit Leer zeichen", "it's \"quoted\"", "a;touch pwned;b", "$(touch pwned)", "`touch pwned`",
        "zwei\nZeilen", "stern*.*",
    };
    // A relative "touch pwned" run by a shell would leave its file in the current directory, so
    // that one is checked at the end along with both temporary ones.
    std::string cwd = fs::current_path();
    for (const std::string &name : names) {
        TestReset();
        ResetInstall();
        SetPath(FromDir, src.path() + "/");
        std::string base = dst / name;
        fs::create_directory(base);
        SetPath(MainDir, base + "/");
        At(1, {ESC});
        At(2, {ENTER});
        At(3, {ESC, ESC, ESC});
        ASSERT_EQ(CreateDirs(), 1) << name;
        EXPECT_EQ(ReadBytes(base + "/VM/velmor"), "VM/velmor") << name;
        EXPECT_EQ(ReadBytes(base + "/velmor.sh"), "velmor.sh") << name;
        At(4, {ENTER});
        EXPECT_EQ(CleanUp(), 1);
        // base existed before the installation but was empty, so it goes as well once the copies
        // are deleted.
        EXPECT_FALSE(fs::exists(base)) << name;
        EXPECT_EQ(TestSuspends(), 0);
    }
    for (const std::string &dir : {cwd, dst.path(), src.path()})
        EXPECT_FALSE(fs::exists(dir + "/pwned")) << dir;
    EXPECT_TRUE(fs::is_empty(dst.path()));
}

} // namespace
