/*
 * Drives the installer's dialogues with queued keys: the question for the source (GetFromPath),
 * the question for the base directory (GetMainPath) and the closing message (Ready). Each run
 * queues its whole script first, calls the function, then checks the result, the path left in
 * FromDir or MainDir and the box last shown. The functions share those two buffers and the flags
 * in Dirs, so a test presets them to skip typing or to choose a message. TestReset between runs
 * drops the old screen and keys, while paths are set anew where needed.
 */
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
    // The three ways out: Escape at the welcome, its second button, and Escape at the question for
    // the source. The 'x' must be left over, which proves that no further key was read after
    // giving up.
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
    // The refused path comes back for editing with its separator added, so six deletions remove
    // "fehlt/" and leave the scratch directory.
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
    // The first ENTER accepts the path, the second agrees to create the directory.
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
    // Accept the path, decline its creation, then give up at the repeated question. The box
    // checked below is that repeated question.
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
    // Creation was agreed to but failed, as "datei" is a regular file. Thirteen deletions remove
    // "datei/velmor/" with its added separator, and "velmor" is typed in its place.
    for (int i = 0; i < 13; ++i) TestKey(BACKSPACE);
    TestType("velmor");
    TestKeys({ENTER, ENTER});
    EXPECT_EQ(GetMainPath(), 1);
    EXPECT_EQ(MainDir, tmp / "velmor/");
    EXPECT_EQ(ReadBytes(tmp / "datei"), "x");
}

TEST_F(DialoguesTest, FinalMessageNamesBaseAndStartFiles) {
    SetPath(MainDir, "/home/lea/velmor/");
    // Both flags are needed for the message of success; the test on the missing program directory
    // covers the cases without SD_COMPLETE.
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

// A path that fits is returned as it is. Otherwise three characters go to the dots and the rest is
// split, one third to the head and two thirds to the tail. Room 15 leaves 12, so 4 and 8: "/hom"
// and "/velmor/". Room 74 leaves 71, so 23 and 48, where the last 48 are 23 letters and the 25
// characters of the named directories.
TEST_F(DialoguesTest, ShortPathKeepsTheEndAndMarksTheGap) {
    std::string longPath = "/" + std::string(100, 'a') + "/Schule/Klasse 7b/velmor/";
    struct Case {
        std::string path;
        // The greatest length of the result, dots included.
        size_t room;
        std::string shown;
    } cases[] = {
        {"/home/lea/velmor/", 74, "/home/lea/velmor/"},
        {"/home/lea/velmor/", 17, "/home/lea/velmor/"},
        {"/home/lea/velmor/", 15, "/hom.../velmor/"},
        {longPath, 74, "/" + std::string(22, 'a') + "..." + std::string(23, 'a') + "/Schule/Klasse 7b/velmor/"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ShortPath(c.path, c.room), c.shown) << c.path << " " << c.room;
        EXPECT_LE(ShortPath(c.path, c.room).size(), c.room);
    }
}

// With a path of any length every sentence of a box stays whole and inside
// the screen: the path moves to a row of its own, shortened in its middle.
TEST_F(DialoguesTest, LongPathsStayInsideTheirBoxes) {
    std::string deep = tmp.path();
    while (deep.size() < 150) deep += "/Unterverzeichnis";
    fs::create_directories(deep);
    std::string shown = ShortPath(deep + "/", 74);
    // Guards the test itself: if the path were not shortened, the checks below would prove nothing
    // about long paths.
    ASSERT_LT(shown.size(), deep.size());

    SetPath(MainDir, deep + "/");
    Dirs[PROGRAM_ROW].Flags |= SD_CREATED | SD_COMPLETE;
    TestKeys({ENTER});
    Ready();
    EXPECT_TRUE(OnScreen("  Um Velmor zu starten finden Sie im Verzeichnis  "));
    EXPECT_TRUE(OnScreen("  " + shown + "  "));
    EXPECT_TRUE(OnScreen("  die Datei velmor.sh, die das  "));
    EXPECT_TRUE(OnScreen("  Programm aufruft. Um das Programm zu konfigurieren benutzen Sie"));

    TestReset();
    SetPath(FromDir, deep + "/");
    // Leave the welcome, accept the preset source, which has no velmor.sh, and give up when asked
    // again.
    TestKeys({ENTER, ENTER, ESC});
    EXPECT_EQ(GetFromPath(), 0);
    EXPECT_TRUE(OnScreen("  Ich kann die Datei velmor.sh in  "));
    EXPECT_TRUE(OnScreen("  " + shown + "  "));
    EXPECT_TRUE(OnScreen("  nicht \x94" "ffnen!  "));

    TestReset();
    tmp.File("datei");
    // The same long tail, but below a regular file, so that creating it fails even with consent.
    std::string blocked = tmp / "datei" + deep.substr(tmp.path().size());
    SetPath(MainDir, blocked);
    TestKeys({ENTER, ENTER, ESC});
    EXPECT_EQ(GetMainPath(), 0);
    EXPECT_TRUE(OnScreen("  Ich kann das Verzeichnis  "));
    // The repeated question shows the path with the separator that was added to it, hence the
    // slash before shortening.
    EXPECT_TRUE(OnScreen("  " + ShortPath(blocked + "/", 74) + "  "));
    EXPECT_TRUE(OnScreen("  nicht \x94" "ffnen!  "));
    EXPECT_TRUE(OnScreen("  Grund: dort ist schon eine Datei.  "));

    TestReset();
    SetPath(MainDir, blocked);
    TestKeys({ESC});
    // Called directly so that the consent box is the last one shown; GetMainPath would cover it
    // with its next question.
    EXPECT_EQ(DirExists(MainDir, PATHSIZE), 0);
    EXPECT_TRUE(OnScreen("  Ich erstelle Verzeichnis  "));
    // The quotes and the full stop take three columns, so the path gets 71 of the 74.
    EXPECT_TRUE(OnScreen("  '" + ShortPath(blocked, 71) + "'.  "));
}

TEST_F(DialoguesTest, SourceAsTargetIsRefusedUpFront) {
    tmp.File("velmor.sh", "#!/bin/sh\n");
    SetPath(FromDir, tmp.path() + "/");
    // The same directory spelt otherwise is the same directory. The keys:
    // the base as given, OK to the refusal, Escape at the next question.
    for (const std::string &typed : {tmp.path(), tmp / "." + "/"}) {
        TestReset();
        // The preset base stands in the input field, so ENTER alone submits it.
        SetPath(MainDir, typed);
        TestKeys({ENTER, ENTER, ESC});
        EXPECT_EQ(GetMainPath(), 0) << typed;
        EXPECT_TRUE(OnScreen("  Geben Sie bitte ein anderes Basis-Verzeichnis oder ESC ein:  "));
        EXPECT_EQ(TestKeysLeft(), 0u);
        EXPECT_FALSE(TestScriptExhausted());
    }
    EXPECT_EQ(ReadBytes(tmp / "velmor.sh"), "#!/bin/sh\n");
}

TEST_F(DialoguesTest, FinalMessageSaysWhenTheProgramDirectoryIsMissing) {
    SetPath(MainDir, "/home/lea/velmor/");
    // Neither a directory that was never made nor one whose copy is incomplete may be called
    // finished. Ready still returns 1.
    for (int flags : {0, SD_CREATED}) {
        TestReset();
        Dirs[PROGRAM_ROW].Flags = flags;
        TestKeys({ENTER});
        EXPECT_EQ(Ready(), 1);
        EXPECT_FALSE(OnScreen("abgeschlossen"));
        EXPECT_TRUE(OnScreen("  Die Installation von Velmor ist nicht vollst\x84ndig:  "));
        EXPECT_TRUE(OnScreen("  Das Programmverzeichnis wurde nicht installiert,  "));
        EXPECT_TRUE(OnScreen("  ohne es l\x84sst sich Velmor nicht starten.  "));
    }
}

TEST_F(DialoguesTest, DefaultsAreTheProgramsTreeAndVelmorInHome) {
    const char *old = getenv("HOME");
    // Copied because setenv may invalidate the text that getenv returned; afterwards the pointer
    // serves only to tell whether HOME was set.
    std::string saved = old ? old : "";
    setenv("HOME", "/home/lea", 1);
    SetDefaultPaths();
    EXPECT_EQ(MainDir, std::string("/home/lea/velmor"));
    // The source defaults to the directory of the running executable, here the test program, with
    // a separator. The base above has none yet.
    EXPECT_EQ(FromDir, fs::read_symlink("/proc/self/exe").parent_path().string() + "/");
    // Later tests in the same process must find the environment as it was, including a HOME that
    // was not set.
    if (old) setenv("HOME", saved.c_str(), 1);
    else unsetenv("HOME");
}

} // namespace
