// The trainer writes the files that the class report's tests read
// (tests/golden): real exercises on the scripted backend, saved with the
// learner's name and as the previous result, with their history. This
// test fails when the trainer writes them otherwise; tests/golden/refresh.sh
// writes them anew, and the report's tests then show whether it still
// reads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "exercise_fixture.h"
#include "history.h"
#include "mainscreen.h"
#include "platform.h"
#include "program.h"
#include "progress.h"
#include "results.h"
#include "runningtext.h"
#include "settings.h"
#include "support.h"
#include "texts.h"
#include "typing.h"
#include "velmor20.h"

namespace {

const std::string Golden = std::string(VELMOR_SOURCE_DIR) + "/tests/golden/";

class GoldenFilesTest : public ExerciseTest {
protected:
    void SetUp() override {
        ExerciseTest::SetUp();
        SetUpProgressMenu();
        strlcopy(TheSettings.SaveFile, (dir / "ergebnisse.txt").c_str(), sizeof TheSettings.SaveFile);
        TheSettings.Flags |= FL_NOASK | FL_APPEND | FL_TWOTEXTS;
        TheSession.AppendNameMode = 1;
    }

    // Types keys from atMs on, one every 500 ms, ends with Escape and
    // confirms the evaluation box.
    static void Type(const std::string &keys, long long atMs) {
        for (char c : keys) {
            TestKey(static_cast<unsigned char>(c), atMs);
            atMs += 500;
        }
        TestKey(27, atMs);
        TestKey(13);
    }

    // Saves the result and confirms the message.
    static void Save() {
        TestKey(13);
        SaveText();
    }

    TempDir dir;
};

TEST_F(GoldenFilesTest, TheTrainerStillWritesTheCommittedFiles) {
    // Jörg copies with one error (x for d): 12 keystrokes in 7 seconds,
    // 102.9 A/min, shown as 102 (the exercise starts at 0 ms).
    strcpy(TheSession.UserName, "J\x94rg M\x81ller");
    strcpy(TheText.AktText, "LEKT01.VMT");
    SetText({"ab cd ef", "gh"});
    SetSwitch(Switch::CopyOnly, true);
    Type("ab cx ef gh ", 1000);
    StartText(0);
    Save();
    // Then the running text at 120 A/min, saved with the copy exercise as
    // the previous result.
    ChooseSpeed(120);
    strcpy(TheText.AktText, "LAUF.VMT");
    SetText({"ab", "cd"});
    for (int k = 0; k < 12; ++k) TestKey("ab cd ab cd "[k], 20000 + 250 * k);
    TestKey(27, 24000);
    TestKey(13);
    StartLaufschrift();
    Save();
    // Ben, whose name begins as a spreadsheet formula would.
    strcpy(TheSession.UserName, "=Ben Kaya");
    strcpy(TheText.AktText, "LEKT01.VMT");
    SetText({"ab cd ef", "gh"});
    SetSwitch(Switch::CopyOnly, false);
    Type("ab cd ef gh ", 40000);
    StartText(0);
    Save();
    EXPECT_FALSE(TestScriptExhausted());

    const char *files[] = {"ergebnisse.txt", HISTORY_NAME};
    for (const char *name : files) {
        std::string written = ReadBytes(dir / name);
        ASSERT_FALSE(written.empty()) << name;
        if (getenv("VELMOR_GOLDEN_REFRESH")) WriteBytes(Golden + name, written);
        EXPECT_EQ(written, ReadBytes(Golden + name)) << name << " differs: run tests/golden/refresh.sh";
    }
}

} // namespace
