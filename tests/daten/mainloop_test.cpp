/*
 * Drives the main loop and the help call with scripted keys and inspects the state and the screen
 * afterwards. A test queues its keys, runs MainLoop until a confirmed leave ends it, and then
 * checks that the script was used up exactly. The text, the session and the settings are global,
 * so tests that run several cases reset them before each one. The help tests replace the external
 * viewer by a shell script found through PATH.
 */
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "cells.h"
#include "commands.h"
#include "mainmenu.h"
#include "mainscreen.h"
#include "menue.h"
#include "program.h"
#include "results.h"
#include "settings.h"
#include "texts.h"
#include "trainer_fixture.h"
#include "velmor20.h"

namespace {

class MainLoopTest : public TrainerTest {
protected:
    void SetUp() override {
        TrainerTest::SetUp();
        SetUpMenu();
    }

    // The lines are numbered from 0 like AktZeile, so the text at the current line names its own
    // index.
    void LoadLines(int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += "Zeile " + std::to_string(i) + "\n";
        WriteFile("A.VMT", text);
        ReadTextFile(Dir().c_str(), "A.VMT");
    }

    // Runs the loop on the keys; F8 and Ja are added to end it.
    static void Loop(std::initializer_list<int> keys) {
        // The main loop gets an extended key as 0 followed by its scan code, while dialogs and
        // menus take it as one ExtKey value. Both checks at the end are needed: no key left means
        // the loop did not stop early, and an unexhausted script means it did not ask for more.
        TestKeys(keys);
        TestKeys({0, SC_F8, 13});
        MainLoop();
        EXPECT_EQ(TestKeysLeft(), 0u);
        EXPECT_FALSE(TestScriptExhausted());
    }
};

struct MoveCase {
    int lines;
    std::initializer_list<int> keys;
    int line;
};

TEST_F(MainLoopTest, UpAndDownStayWithinTheText) {
    const int U = SC_UP, D = SC_DOWN;
    const MoveCase cases[] = {
        {3, {0, D}, 1},
        {3, {0, D, 0, D, 0, D, 0, D}, 2},
        {3, {0, U}, 0},
        {3, {0, D, 0, D, 0, U}, 1},
        {0, {0, D}, 0},
        {1, {0, D}, 0},
        {3, {0, SC_F9, 'x', 0, D, 0, SC_HOME}, 1},
    };
    // SetUp runs once per test, not per case, so the reset is repeated here; otherwise AktZeile
    // would carry over. Four Downs in three lines stop at index 2, and F9, x and Home leave the
    // line as it is.
    for (const MoveCase &c : cases) {
        ResetVelmorState();
        TestReset();
        SetUpMenu();
        if (c.lines) LoadLines(c.lines);
        Loop(c.keys);
        EXPECT_EQ(TheText.AktZeile, c.line) << c.lines << " lines, " << c.keys.size() << " keys";
    }
}

TEST_F(MainLoopTest, ExtendedKeysRefreshTheTextWindow) {
    LoadLines(5);
    TestKeys({0, SC_DOWN, 0, SC_DOWN, 0, SC_F8, ExtKey(SC_RIGHT), 13});
    TestKeys({0, SC_F8, 13});
    MainLoop();
    kbhit();
    EXPECT_EQ(TestText(5, 11, 17), "Zeile 2");
    EXPECT_EQ(TestAttr(5, 17), 0x1E);
}

TEST_F(MainLoopTest, LeavingIsConfirmedFirst) {
    LoadLines(3);
    // Nein and Escape keep the program running; the Down keys in between
    // show that the loop went on.
    Loop({0, SC_F8, ExtKey(SC_RIGHT), 13, 0, SC_DOWN, 0, SC_F8, 27, 0, SC_DOWN});
    EXPECT_EQ(TheText.AktZeile, 2);
}

// The expected saved value stands both for TheSession.Saved and for whether the result file
// exists.
struct SaveCase {
    const char *what;
    std::initializer_list<int> answer;  // keys for the save question
    bool ends;
    int saved;
};

TEST_F(MainLoopTest, UnsavedResultsAreOfferedForSaving) {
    std::string result = Dir() + "/ergebnis.txt";
    const SaveCase cases[] = {
        {"Ja saves and goes on", {13, 13}, false, 1},
        {"Nein ends", {ExtKey(SC_RIGHT), 13}, true, 0},
        {"Abbrechen goes on", {ExtKey(SC_LEFT), 13}, false, 0},
        {"Escape goes on", {27}, false, 0},
    };
    for (const SaveCase &c : cases) {
        ResetVelmorState();
        TestReset();
        SetUpMenu();
        LoadLines(3);
        // An evaluated result that is saved without the confirmation.
        ActivateCommand(Cmd::SaveResult);
        TheSettings.Flags |= FL_NOASK;
        strcpy(TheSettings.SaveFile, result.c_str());
        // The first case really writes this file; left in place, it would make the later cases
        // look as if they had saved.
        std::filesystem::remove(result);
        TheSession.Saved = 0;
        // This Enter confirms the leaving; the answers that follow belong to the save question.
        // Left from Ja wraps round to Abbrechen.
        TestKeys({0, SC_F8, 13});
        TestKeys(c.answer);
        // When Nein has ended the loop, further keys would stay unread and fail the check on keys
        // left.
        if (!c.ends) {
            // A further leave: without the question once saved, else with Nein.
            TestKeys({0, SC_F8, 13});
            if (c.saved == 0) TestKeys({ExtKey(SC_RIGHT), 13});
        }
        MainLoop();
        EXPECT_EQ(TestKeysLeft(), 0u) << c.what;
        EXPECT_FALSE(TestScriptExhausted()) << c.what;
        EXPECT_EQ(TheSession.Saved, c.saved) << c.what;
        EXPECT_EQ(std::filesystem::exists(result), c.saved == 1) << c.what;
    }
}

TEST_F(MainLoopTest, EndReleasesEverythingAndLeavesABlackScreen) {
    LoadLines(3);
    Redraw(2);
    // The cursor is hidden first, so that its being visible afterwards is the work of EndProgram.
    _setcursortype(0);
    EXPECT_EQ(EndProgram(), 0);
    EXPECT_EQ(TheText.TextZeile, nullptr);
    EXPECT_EQ(TheText.Zeilen, 0);
    EXPECT_TRUE(TestCursorVisible());
    // The bits 0x70 of an attribute are the background, and 0 is black. ASSERT stops at the first
    // wrong cell instead of reporting up to 2000.
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x) ASSERT_EQ(TestAttr(x, y) & 0x70, 0) << x << "," << y;
    EXPECT_EQ(TestRow(17), std::string(80, ' '));
}

TEST_F(MainLoopTest, EnterEscapeAndF10OpenTheMenu) {
    // Up on the first entry of " Datei " reaches "Verlassen", Enter chooses
    // it and Ja confirms.
    for (std::initializer_list<int> opener : {std::initializer_list<int>{13}, {27}, {0, SC_F10}}) {
        TestReset();
        TestKeys(opener);
        TestKeys({ExtKey(SC_UP), 13, 13});
        MainLoop();
        EXPECT_EQ(TestKeysLeft(), 0u);
        EXPECT_FALSE(TestScriptExhausted());
    }
}

// PATH belongs to the whole process, so it is put back after each test; otherwise later tests
// would search a deleted directory.
class HelpTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        const char *path = getenv("PATH");
        oldPath_ = path ? path : "";
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        MainLoopTest::TearDown();
    }

    // Puts a viewer on the path that records its arguments.
    void FakeViewer() {
        std::string script = WriteFile("lumidoc", "#!/bin/sh\necho \"$@\" > \"" + Dir() + "/args\"\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // The test directory comes first, so the script wins over an installed viewer.
        setenv("PATH", (Dir() + ":/usr/bin:/bin").c_str(), 1);
    }

    // The script overwrites its file on each run, so this is the last call's arguments, or an
    // empty string if the viewer did not run.
    std::string Args() {
        std::ifstream in(dir_ / "args");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string oldPath_;
};

TEST_F(HelpTest, ViewerGetsTheHelpFileAndMonochromeSwitch) {
    FakeViewer();
    Help();
    EXPECT_EQ(Args(), "velmor.hlp\n");
    TheSettings.Flags |= FL_MONO;
    Help();
    EXPECT_EQ(Args(), "-m velmor.hlp\n");
    EXPECT_EQ(TestKeysLeft(), 0u);
    EXPECT_FALSE(TestScriptExhausted());
    EXPECT_EQ(TestSuspends(), 2);
}

TEST_F(HelpTest, ViewerThatCannotBeFoundIsReported) {
    // Nothing named lumidoc lies in the only directory on the path. The Enter closes the message
    // that follows.
    setenv("PATH", Dir().c_str(), 1);
    TestKey(13);
    Help();
    EXPECT_EQ(TestKeysLeft(), 0u);
    EXPECT_TRUE(ScreenShows("  Lumidoc mit der Hilfe Velmor.hlp  "));
}

TEST_F(HelpTest, ViewerErrorsAreNotReported) {
    std::string script = WriteFile("lumidoc", "#!/bin/sh\nexit 3\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    setenv("PATH", (Dir() + ":/usr/bin:/bin").c_str(), 1);
    // This key is bait: a message box would consume it, so finding it still there proves that exit
    // status 3 was passed over in silence.
    TestKey(13);
    Help();
    EXPECT_EQ(TestKeysLeft(), 1u);
}

TEST_F(HelpTest, F1StartsTheViewerFromTheLoop) {
    FakeViewer();
    Loop({0, SC_F1});
    EXPECT_EQ(Args(), "velmor.hlp\n");
}

} // namespace
