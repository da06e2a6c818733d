#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform.h"
#include "support.h"

namespace {

// What someone with write access to a shared directory plants under the
// name a program is about to open, pointing at a victim's file where it
// points anywhere.
enum class Plant { Link, DanglingLink, HardLink, Fifo, Directory };

struct PlantedCase {
    const char *name;
    Plant plant;
    int append;    // the refusal of an append
    int read;      // the refusal of a read, 0 where the file is read
    int replace;   // the refusal of a replacement, 0 where the name is replaced
};

void PrintTo(const PlantedCase &c, std::ostream *os) { *os << c.name; }

class PlantedTest : public testing::TestWithParam<PlantedCase> {
protected:
    void SetUp() override {
        // A class's directory: every pupil may write there.
        chmod(dir.path().c_str(), 02777);
        dir.Dir("victim");
        WriteBytes(Victim(), "geheim\n");
        const std::string name = Name();
        switch (GetParam().plant) {
        case Plant::Link: ASSERT_EQ(symlink(Victim().c_str(), name.c_str()), 0); break;
        case Plant::DanglingLink: ASSERT_EQ(symlink((dir / "victim/neu").c_str(), name.c_str()), 0); break;
        case Plant::HardLink: ASSERT_EQ(link(Victim().c_str(), name.c_str()), 0); break;
        case Plant::Fifo:
            ASSERT_EQ(mkfifo(name.c_str(), 0666), 0);
            // The planter reads, so that opening for writing would succeed.
            reader = open(name.c_str(), O_RDONLY | O_NONBLOCK);
            break;
        case Plant::Directory: dir.Dir("ergebnis.txt"); break;
        }
    }
    void TearDown() override {
        if (reader >= 0) close(reader);
        // Whatever was tried, the victim's file is as it was and no file
        // appeared through the dangling link.
        EXPECT_EQ(ReadBytes(Victim()), "geheim\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "victim/neu"));
    }
    std::string Victim() const { return dir / "victim/profil"; }
    std::string Name() const { return dir / "ergebnis.txt"; }

    TempDir dir;
    int reader = -1;
};

TEST_P(PlantedTest, AppendIsRefused) {
    bool created = true;
    int error = 0;
    EXPECT_EQ(OpenSharedAppend(Name(), O_WRONLY, created, error), -1);
    EXPECT_EQ(error, GetParam().append);
    EXPECT_FALSE(created);
}

TEST_P(PlantedTest, ReadIsRefusedOrHarmless) {
    std::string data;
    int error = 0;
    EXPECT_EQ(ReadShared(Name(), 1 << 20, data, error), GetParam().read == 0);
    EXPECT_EQ(error, GetParam().read);
    EXPECT_EQ(data, GetParam().read ? "" : "geheim\n");
}

TEST_P(PlantedTest, ReplacingTakesTheNameNotWhatItLeadsTo) {
    int error = 0;
    EXPECT_EQ(ReplaceShared(Name(), "neu\n", error), GetParam().replace == 0);
    EXPECT_EQ(error, GetParam().replace);
    if (GetParam().replace) return;
    struct stat st;
    ASSERT_EQ(lstat(Name().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_EQ(ReadBytes(Name()), "neu\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedTest,
    testing::Values(PlantedCase{"Link", Plant::Link, FILE_LINK, FILE_LINK, 0},
                    PlantedCase{"DanglingLink", Plant::DanglingLink, FILE_LINK, FILE_LINK, 0},
                    PlantedCase{"HardLink", Plant::HardLink, FILE_MORE_NAMES, 0, 0},
                    PlantedCase{"Fifo", Plant::Fifo, FILE_NOT_REGULAR, FILE_NOT_REGULAR, 0},
                    PlantedCase{"Directory", Plant::Directory, EISDIR, FILE_NOT_REGULAR, EISDIR}),
    CaseName());

// Replacing never turns a system's name into a file: a link in a shared
// directory to a device or to a directory is refused, a device named as
// such or through the system's link (/dev/stdout) is written, a
// write-protected file stays as it is.
TEST(SharedFileTest, ReplacingLeavesDevicesDirectoriesAndProtectedFiles) {
    TempDir dir;
    chmod(dir.path().c_str(), 02777);
    dir.Dir("sub");
    ASSERT_EQ(symlink("/dev/null", (dir / "null").c_str()), 0);
    ASSERT_EQ(symlink((dir / "sub").c_str(), (dir / "verzeichnis").c_str()), 0);
    for (const char *name : {"null", "verzeichnis"}) {
        int error = 0;
        EXPECT_FALSE(ReplaceShared(dir / name, "neu\n", error)) << name;
        EXPECT_EQ(error, FILE_LINK) << name;
        EXPECT_TRUE(std::filesystem::is_symlink(dir / name)) << name;
    }
    int error = 0;
    for (const char *name : {"/dev/null", "/dev/stdout", "/dev/stderr"}) {
        EXPECT_TRUE(ReplaceShared(name, "", error)) << name;
        EXPECT_EQ(error, 0) << name;
        struct stat st;
        ASSERT_EQ(stat(name, &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode)) << name;
    }
    dir.File("alt.csv", "alt\n");
    chmod((dir / "alt.csv").c_str(), 0444);
    // Root writes wherever it likes; the protection binds ordinary users.
    if (access((dir / "alt.csv").c_str(), W_OK) != 0) {
        EXPECT_FALSE(ReplaceShared(dir / "alt.csv", "neu\n", error));
        EXPECT_EQ(error, EACCES);
        EXPECT_EQ(ReadBytes(dir / "alt.csv"), "alt\n");
    }
}

// In a directory nobody else can change, a link is the user's own: the
// file it names is replaced, and the link stays.
TEST(SharedFileTest, ALinkOfTheUsersOwnIsFollowed) {
    TempDir dir;
    chmod(dir.path().c_str(), 0700);
    dir.File("wirklich.csv", "alt\n");
    ASSERT_EQ(symlink("wirklich.csv", (dir / "tabelle.csv").c_str()), 0);
    int error = 0;
    EXPECT_TRUE(ReplaceShared(dir / "tabelle.csv", "neu\n", error));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "tabelle.csv"));
    EXPECT_EQ(ReadBytes(dir / "wirklich.csv"), "neu\n");
}

// A large output goes out in pieces, and all of them arrive; a full disk
// is named, not taken for success.
TEST(SharedFileTest, APieceByPieceOutputArrivesWholeOrFails) {
    TempDir dir;
    const std::string big(100000, 'x');
    auto write = [&](const Put &put) {
        for (int k = 0; k < 3; ++k) put(big);
        put("Ende\n");
    };
    int error = 0;
    EXPECT_TRUE(ReplaceSharedPieces(dir / "seite.html", write, error));
    EXPECT_EQ(ReadBytes(dir / "seite.html"), big + big + big + "Ende\n");
    if (access("/dev/full", W_OK) != 0) return;
    EXPECT_FALSE(ReplaceSharedPieces("/dev/full", write, error));
    EXPECT_EQ(error, ENOSPC);
}

TEST(SharedFileTest, AppendCreatesOrOpensAnOrdinaryFile) {
    TempDir dir;
    for (bool expectCreated : {true, false}) {
        bool created = !expectCreated;
        int error = 0;
        int fd = OpenSharedAppend(dir / "verlauf.tsv", O_WRONLY, created, error);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(created, expectCreated);
        EXPECT_EQ(write(fd, "x", 1), 1);
        close(fd);
    }
    EXPECT_EQ(ReadBytes(dir / "verlauf.tsv"), "xx");
}

// A reader takes a file up to its limit and refuses a larger one without
// reading it: a sparse file of 6 GB costs nothing.
TEST(SharedFileTest, ReadsAreLimited) {
    TempDir dir;
    dir.File("genau", std::string(1024, 'a'));
    dir.File("mehr", std::string(1025, 'a'));
    int fd = open((dir / "riesig").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(ftruncate(fd, off_t{6} << 30), 0);
    close(fd);
    std::string data;
    int error = 0;
    EXPECT_TRUE(ReadShared(dir / "genau", 1024, data, error));
    EXPECT_EQ(data.size(), 1024u);
    for (const char *name : {"mehr", "riesig"}) {
        error = 0;
        EXPECT_FALSE(ReadShared(dir / name, 1024, data, error)) << name;
        EXPECT_EQ(error, FILE_TOO_LARGE) << name;
        EXPECT_EQ(data, "") << name;
    }
    EXPECT_EQ(SystemReason(FILE_TOO_LARGE, 64L << 20), "die Datei ist gr\x94\xE1" "er als 64 MB");
    EXPECT_EQ(SystemReason(FILE_TOO_LARGE, 1024), "die Datei ist gr\x94\xE1" "er als 1 KB");
}

// A lock that another program holds is waited for LOCK_WAIT, then named;
// once it is given back the lock is taken.
TEST(SharedFileTest, ALockHeldElsewhereIsWaitedForABoundedTime) {
    TempDir dir;
    dir.File("verlauf.tsv");
    int holder = open((dir / "verlauf.tsv").c_str(), O_RDONLY);
    int waiter = open((dir / "verlauf.tsv").c_str(), O_RDONLY);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    const int saved = LOCK_WAIT;
    LOCK_WAIT = 50;
    int error = 0;
    EXPECT_FALSE(LockShared(waiter, LOCK_EX, error));
    EXPECT_EQ(error, FILE_LOCKED);
    EXPECT_EQ(SystemReason(error), "die Datei ist gerade gesperrt");
    flock(holder, LOCK_UN);
    error = 0;
    EXPECT_TRUE(LockShared(waiter, LOCK_EX, error));
    EXPECT_EQ(error, 0);
    LOCK_WAIT = saved;
    close(holder);
    close(waiter);
}

} // namespace
