#include <sys/stat.h>

#include "installtest.h"

namespace fs = std::filesystem;

namespace {

// A small distribution tree: one file in each of the six directories.
class CreateDirsTest : public InstallTest {
protected:
    TempDir src, dst;
    const std::vector<std::string> files = {
        "velmor.sh", "LEHRER/anleitung.txt", "VM/velmor", "VM/LEKTION/L1.VMT", "VM/UEBUNGEN/U1.VMT",
        "VM/TEXTE/T1.VMT"};

    void SetUp() override {
        InstallTest::SetUp();
        for (const std::string &f : files) {
            fs::create_directories(fs::path(src / f).parent_path());
            src.File(f, "Inhalt von " + f);
        }
        SetPath(FromDir, src.path() + "/");
    }

    void Base(const std::string &dir) { SetPath(MainDir, dir + "/"); }

    // A base whose five directories are already there, so that no consent
    // to a new directory is asked.
    void Existing(const std::string &dir) {
        for (const char *d : {"LEHRER", "VM/LEKTION", "VM/UEBUNGEN", "VM/TEXTE"})
            fs::create_directories(dir + "/" + d);
        Base(dir);
    }

    // Which of the six files arrived, as a string of 0 and 1 in table order.
    std::string Arrived(const std::string &base) const {
        std::string r;
        for (const std::string &f : files)
            r += ReadBytes(base + "/" + f) == "Inhalt von " + f ? '1' : '0';
        return r;
    }
};

TEST_F(CreateDirsTest, AsksForTheOptionalRowsOnlyAndSkipsTheDeclinedOnes) {
    // The keys of each dialogue in turn: the questions for rows 1, 3, 4 and
    // 5 and the consent to each new directory.
    struct Case {
        std::vector<std::vector<int>> dialogues;
        std::string arrived;
    } cases[] = {
        {{{ENTER}, {ENTER}, {ENTER}, {ENTER}, {ENTER}, {ENTER}, {ENTER}, {ENTER}, {ENTER}}, "111111"},
        {{{RIGHT, ENTER}, {ENTER}, {ENTER}, {ENTER}, {ESC}, {ENTER}, {ENTER}}, "101101"},
        {{{ESC}, {ENTER}, {RIGHT, ENTER}, {RIGHT, ENTER}, {RIGHT, ENTER}}, "101000"},
    };
    int n = 0;
    for (const Case &c : cases) {
        TestReset();
        ResetInstall();
        SetPath(FromDir, src.path() + "/");
        std::string base = dst / ("ziel" + std::to_string(++n));
        fs::create_directory(base);
        Base(base);
        int s = 0;
        for (const auto &keys : c.dialogues)
            for (int k : keys) TestKey(k, 1000LL * ++s);
        EXPECT_EQ(CreateDirs(), 1);
        EXPECT_EQ(Arrived(base), c.arrived);
        EXPECT_EQ(TestKeysLeft(), 0u);
        EXPECT_FALSE(TestScriptExhausted());
        EXPECT_EQ(MainDir, base + "/");
        for (int i = 0; i < NUMDIRS; ++i)
            EXPECT_EQ((Dirs[i].Flags & SD_CREATED) != 0, c.arrived[i] == '1') << i;
    }
}

TEST_F(CreateDirsTest, QuestionNamesTheContents) {
    Existing(dst / "ziel");
    At(1, {ESC});
    At(2, {ESC});
    At(3, {ESC});
    At(4, {ESC});
    EXPECT_EQ(CreateDirs(), 1);
    EXPECT_TRUE(OnScreen(" Frage "));
    EXPECT_TRUE(OnScreen("  Wollen Sie weitere \x9A" "bungstexte \x81" "bertragen?  "));
    EXPECT_TRUE(OnScreen(" Ja   Nein "));
    EXPECT_EQ(Arrived(dst / "ziel"), "101000");
}

TEST_F(CreateDirsTest, RowWhoseDirectoryCannotBeMadeIsSkippedOnWeitermachen) {
    Existing(dst / "ziel");
    fs::remove(dst / "ziel/LEHRER");
    dst.File("ziel/LEHRER", "a file in the way");
    At(1, {ENTER}); // row 1: yes
    At(2, {ENTER}); // Ich erstelle Verzeichnis: OK, which fails
    At(3, {ENTER}); // Fehler: Weitermachen
    At(4, {ENTER}); // row 3
    At(5, {ENTER}); // row 4
    At(6, {ENTER}); // row 5
    EXPECT_EQ(CreateDirs(), 1);
    EXPECT_EQ(Arrived(dst / "ziel"), "101111");
    EXPECT_EQ(Dirs[1].Flags & SD_CREATED, 0);
    EXPECT_EQ(ReadBytes(dst / "ziel/LEHRER"), "a file in the way");
}

TEST_F(CreateDirsTest, FehlerBoxNamesTheDirectoryAndAbbrechenEnds) {
    Existing(dst / "ziel");
    fs::remove(dst / "ziel/LEHRER");
    dst.File("ziel/LEHRER", "");
    At(1, {ENTER});
    At(2, {ENTER});
    At(3, {RIGHT, ENTER});
    EXPECT_EQ(CreateDirs(), 0);
    EXPECT_TRUE(OnScreen(" Fehler "));
    EXPECT_TRUE(OnScreen("  Ich konnte das Verzeichnis  "));
    EXPECT_TRUE(OnScreen("  " + dst / "ziel/LEHRER/ nicht erstellen!  "));
    EXPECT_EQ(MainDir, dst / "ziel/");
    EXPECT_EQ(Arrived(dst / "ziel"), "100000");
}

TEST_F(CreateDirsTest, EscapeDuringACopyOffersToGoOn) {
    Existing(dst / "ziel");
    At(1, {RIGHT, ENTER}); // row 1: no
    At(2, {ENTER, ESC});   // row 3: yes, then Escape while it is copied
    At(3, {'x'});          // the key after the abort message
    At(4, {ENTER});        // Abbruch: Weitermachen
    At(5, {ENTER});        // row 4
    At(6, {ENTER});        // row 5
    EXPECT_EQ(CreateDirs(), 1);
    EXPECT_EQ(Arrived(dst / "ziel"), "101011");
    EXPECT_EQ(TestKeysLeft(), 0u);
}

// A source without its program directory, or one the copy stopped in,
// does not count as installed.
TEST_F(CreateDirsTest, TheProgramRowIsCompleteOnlyWhenEveryFileArrived) {
    struct Case {
        const char *name;
        void (*spoil)(const TempDir &source, const TempDir &target);
        bool complete;
    } cases[] = {
        {"whole", [](const TempDir &, const TempDir &) {}, true},
        {"no VM", [](const TempDir &source, const TempDir &) { fs::remove_all(source / "VM"); }, false},
        {"target in the way", [](const TempDir &, const TempDir &target) { target.Dir("ziel/VM/velmor"); }, false},
    };
    for (const Case &c : cases) {
        TestReset();
        ResetInstall();
        SetPath(FromDir, src.path() + "/");
        fs::remove_all(dst / "ziel");
        Existing(dst / "ziel");
        fs::create_directories(src / "VM");
        src.File("VM/velmor", "Inhalt von VM/velmor");
        c.spoil(src, dst);
        At(1, {ESC});
        At(2, {ESC});
        At(3, {ESC});
        At(4, {ESC});
        EXPECT_EQ(CreateDirs(), 1) << c.name;
        EXPECT_EQ((Dirs[PROGRAM_ROW].Flags & SD_COMPLETE) != 0, c.complete) << c.name;
    }
}

} // namespace
