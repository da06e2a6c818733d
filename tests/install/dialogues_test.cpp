#include <unistd.h>

#include "installtest.h"

namespace fs = std::filesystem;

namespace {

constexpr int BACKSPACE = 8;

class DialoguesTest : public InstallTest {
protected:
    TempDir tmp;
};

TEST_F(DialoguesTest, WelcomeOrSourceGivenUpEndsAtOnce) {
    using Keys = std::initializer_list<int>;
    for (Keys keys : {Keys{ESC, 'x'}, Keys{RIGHT, ENTER, 'x'}, Keys{ENTER, ESC, 'x'}}) {
        TestReset();
        TestKeys(keys);
        EXPECT_EQ(GetFromPath(), 0);
        EXPECT_EQ(TestKeysLeft(), 1u);
    }
    TestReset();
    TestKeys({ESC});
    GetFromPath();
    EXPECT_TRUE(OnScreen(" Willkommen "));
    EXPECT_TRUE(OnScreen("  Willkommen zur Installation von Velmor.  "));
    EXPECT_TRUE(OnScreen("  Mit diesem Programm k\x94nnen Sie das Programm Velmor  "));
    EXPECT_TRUE(OnScreen("  durch Dr\x81" "cken von ESC abbrechen.  "));
    EXPECT_TRUE(OnScreen(" Weitermachen   Abbrechen "));
}

TEST_F(DialoguesTest, SourceWithoutTheStartFileIsAskedAgain) {
    tmp.File("velmor.sh", "");
    TestKey(ENTER);
    TestType(tmp / "fehlt");
    TestKey(ENTER);
    for (int i = 0; i < 6; ++i) TestKey(BACKSPACE);
    TestKey(ENTER);
    EXPECT_EQ(GetFromPath(), 1);
    EXPECT_EQ(FromDir, tmp.path() + "/");
    EXPECT_TRUE(OnScreen(" Laufwerk "));
    EXPECT_TRUE(OnScreen("  Ich kann die Datei velmor.sh in " + tmp / "fehlt/ nicht \x94" "ffnen!  "));
    EXPECT_TRUE(OnScreen("  Geben Sie bitte einen neuen Suchpfad oder ESC ein:"));
}

TEST_F(DialoguesTest, SourcePathGetsItsSeparator) {
    tmp.File("velmor.sh", "");
    TestKey(ENTER);
    TestType(tmp.path());
    TestKey(ENTER);
    EXPECT_EQ(GetFromPath(), 1);
    EXPECT_EQ(FromDir, tmp.path() + "/");
    EXPECT_TRUE(OnScreen("  In welchem Laufwerk haben Sie die Originaldiskette?  "));
}

TEST_F(DialoguesTest, NewBaseIsCreatedWithConsentAndKeepsOneSeparator) {
    TestType(tmp / "velmor//");
    TestKeys({ENTER, ENTER});
    EXPECT_EQ(GetMainPath(), 1);
    EXPECT_EQ(MainDir, tmp / "velmor/");
    EXPECT_TRUE(IsDirectory((tmp / "velmor").c_str()));
}

TEST_F(DialoguesTest, BaseRefusedOrGivenUpCreatesNothing) {
    TestKeys({ESC});
    EXPECT_EQ(GetMainPath(), 0);
    EXPECT_TRUE(OnScreen(" Basis-Pfad "));
    EXPECT_TRUE(OnScreen("  Wohin wollen Sie Velmor installiert haben?  "));

    TestReset();
    TestType(tmp / "velmor");
    TestKeys({ENTER, RIGHT, ENTER, ESC});
    EXPECT_EQ(GetMainPath(), 0);
    EXPECT_FALSE(fs::exists(tmp / "velmor"));
    EXPECT_TRUE(OnScreen("  Ich kann das Verzeichnis " + tmp / "velmor/ nicht \x94" "ffnen!  "));
    EXPECT_TRUE(OnScreen("  Geben Sie bitte einen neuen Pfad oder ESC ein:  "));
}

TEST_F(DialoguesTest, BaseUnderARegularFileIsAskedAgain) {
    tmp.File("datei", "x");
    TestType(tmp / "datei/velmor");
    TestKeys({ENTER, ENTER});
    for (int i = 0; i < 13; ++i) TestKey(BACKSPACE);
    TestType("velmor");
    TestKeys({ENTER, ENTER});
    EXPECT_EQ(GetMainPath(), 1);
    EXPECT_EQ(MainDir, tmp / "velmor/");
    EXPECT_EQ(ReadBytes(tmp / "datei"), "x");
}

TEST_F(DialoguesTest, FinalMessageNamesBaseAndStartFiles) {
    SetPath(MainDir, "/home/lea/velmor/");
    Dirs[PROGRAM_ROW].Flags |= SD_CREATED | SD_COMPLETE;
    TestKeys({ENTER});
    EXPECT_EQ(Ready(), 1);
    EXPECT_TRUE(OnScreen(" Info "));
    EXPECT_TRUE(OnScreen("  Die Installation von Velmor ist nun abgeschlossen.  "));
    EXPECT_TRUE(OnScreen("  Um Velmor zu starten finden Sie im Verzeichnis  "));
    EXPECT_TRUE(OnScreen("  /home/lea/velmor/ die Datei velmor.sh, die das  "));
    EXPECT_TRUE(OnScreen("  bitte vmconfig.sh, das zus\x84tzlich ein Einstellungen-Men\x81 enth\x84lt."));
    EXPECT_TRUE(OnScreen("  Ich w\x81nsche Ihnen nun noch viel Spa\xE1 mit Velmor  "));
}

TEST_F(DialoguesTest, DefaultsAreTheProgramsTreeAndVelmorInHome) {
    const char *old = getenv("HOME");
    std::string saved = old ? old : "";
    setenv("HOME", "/home/lea", 1);
    SetDefaultPaths();
    EXPECT_EQ(MainDir, std::string("/home/lea/velmor"));
    EXPECT_EQ(FromDir, fs::read_symlink("/proc/self/exe").parent_path().string() + "/");
    if (old) setenv("HOME", saved.c_str(), 1);
    else unsetenv("HOME");
}

} // namespace
