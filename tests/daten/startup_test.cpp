/*
 * Runs the whole program through RunVelmor with a scripted keyboard, then looks at the session,
 * settings, menu and screen it leaves behind. Keys are queued before the run in the order the
 * program asks for them: the checksum warning, the user name, the choice of a text, then the menu.
 * A key left over means that the run took another path than expected.
 */
#include <string>
#include <vector>

#include "cells.h"
#include "druckert.h"
#include "mainmenu.h"
#include "mainscreen.h"
#include "menue.h"
#include "program.h"
#include "settings.h"
#include "texts.h"
#include "trainer_fixture.h"
#include "velmor20.h"

namespace {

class StartupTest : public TrainerTest {
protected:
    // The pointers in argv point into words, so words must not change once they are collected.
    int Run(std::vector<std::string> words) {
        words.insert(words.begin(), "velmor");
        std::vector<char *> argv;
        for (std::string &w : words) argv.push_back(w.data());
        return RunVelmor(static_cast<int>(argv.size()), argv.data());
    }
};

TEST_F(StartupTest, RunsFromTheNameToTheEnd) {
    // The test program carries no checksum: its warning comes first.
    TestKey(13);
    // The two Returns after Hans do not end the name input; the typing goes on behind it and gives
    // Hansi Muster.
    TestType("Hans\r\ri Muster\r");
    TestKey(27);
    TestKeys({0, SC_F8, 13});
    EXPECT_EQ(Run({"-c", "-a"}), 0);
    EXPECT_EQ(TestKeysLeft(), 0u);
    EXPECT_FALSE(TestScriptExhausted());
    EXPECT_STREQ(TheSession.UserName, "Hansi Muster");
    EXPECT_EQ(TheSession.AppendNameMode, 12);
    // Compared as a whole, so one flag too many fails as well as one missing.
    EXPECT_EQ(TheSettings.Flags, FL_RULER | FL_CFGMENU | FL_APPEND);
    EXPECT_NE(MenuAddress(HauptMenue, 4, 0, 0), nullptr);
    EXPECT_EQ(MenuFlags(HauptMenue, 4, 3, 0) & MI_CHECKED, MI_CHECKED);
    // Escape left the requester without a text, so the exercise entry stays inactive.
    EXPECT_EQ(MenuFlags(HauptMenue, 2, 1, 0) & MI_INACTIVE, MI_INACTIVE);
    EXPECT_EQ(PrinterChar[14].Text, nullptr);
    EXPECT_TRUE(TestCursorVisible());
    EXPECT_EQ(TestAttr(1, 1) & 0x70, 0);
}

TEST_F(StartupTest, FirstTextIsChosenInTheExerciseDirectory) {
    WriteFile("ALPHA.VMT", "erste Zeile\n");
    WriteFile("BETA.VMT", "andere\n");
    TestKey(13);
    TestType("Hans Muster\r");
    // The letter b moves the choice to BETA.VMT, although ALPHA.VMT comes first by name.
    TestType("b\r");
    TestKeys({0, SC_F8, 13});
    EXPECT_EQ(Run({"-s" + Dir()}), 0);
    EXPECT_EQ(TestKeysLeft(), 0u);
    EXPECT_STREQ(TheText.AktText, "BETA.VMT");
    EXPECT_EQ(std::string(TheSettings.VMTDir), Dir() + "/");
    EXPECT_EQ(MenuFlags(HauptMenue, 2, 1, 0) & MI_INACTIVE, 0);
}

TEST_F(StartupTest, GlobalThenLocalConfigurationIsRead) {
    std::filesystem::create_directories(dir_ / "texte");
    // The two files overlap only in fehler: the local 4 must win over the global 3, while the
    // ruler and the directory must survive from the global file.
    WriteFile("texte/velmor.cfg", "fehler 3\nzeilenlineal aus\nvmtverzeichnis " + Dir() + "/andere/\n");
    WriteFile("velmor.cfg", "fehler 4\n");
    auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    TestKey(13);
    TestType("Hans Muster\r");
    TestKey(27);
    TestKeys({0, SC_F8, 13});
    int rc = Run({"-s" + Dir() + "/texte"});
    // The working directory belongs to the whole process, so it is put back before the results are
    // checked.
    std::filesystem::current_path(cwd);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(TestKeysLeft(), 0u);
    EXPECT_EQ(MenuChecked(HauptMenue, 3, 6), 5);
    EXPECT_EQ(TheSettings.Flags & FL_RULER, 0);
    EXPECT_EQ(std::string(TheSettings.VMTDir), Dir() + "/andere/");
}

TEST_F(StartupTest, BadSwitchEndsBeforeTheScreen) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run({"-x"}), 10);
    // The message goes to standard output, because the run ends before a user name or menu exists.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Unbekannte Option -x\n"), std::string::npos);
    EXPECT_EQ(TheSession.UserName[0], 0);
    EXPECT_EQ(HauptMenue, nullptr);
}

} // namespace
