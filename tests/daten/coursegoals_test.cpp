#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "config.h"
#include "course.h"
#include "courseview.h"
#include "exercise_fixture.h"
#include "history.h"
#include "platform.h"
#include "progress.h"
#include "results.h"
#include "settings.h"
#include "support.h"
#include "texts.h"
#include "typing.h"

namespace {

TEST(CourseFileTest, TakesNameSpeedAndErrorsAndLeavesOutWhatIsNot) {
    const std::vector<CourseLesson> course = ParseCourse(
        "# Kommentar\n"
        "LEKT01.VMT 40 3\r\n"
        "\n"
        "LEKT02.VMT 45\n"       // no error limit
        "LEKT03.VMT 50 3 x\n"   // a field too many
        "LEKT04.VMT -5 3\n"     // no speed
        "EIGEN.VMT 120 10\n");
    ASSERT_EQ(course.size(), 2u);
    EXPECT_EQ(course[0].file, "LEKT01.VMT");
    EXPECT_EQ(course[0].perMinute, 40);
    EXPECT_EQ(course[0].errorPercent, 3);
    EXPECT_EQ(course[1].file, "EIGEN.VMT");
    EXPECT_EQ(course[1].errorPercent, 10);
}

HistoryRecord Rec(const char *text, int strokes, int errors, int seconds, bool lauftext = false) {
    HistoryRecord r;
    r.text = text;
    r.anschlaege = strokes;
    r.fehler = errors;
    r.sekunden = seconds;
    r.lauftext = lauftext;
    return r;
}

// Lesson 1 passed (the second try), lesson 2 too slow, lesson 3 fast but
// with too many errors, lesson 4 left after a few keys; a running text of
// lesson 5 does not count.
TEST(CourseFileTest, TheHistoryGivesTheLessonsPassedAndTheNextOne) {
    std::vector<CourseLesson> course = ParseCourse("L1.VMT 40 3\nL2.VMT 45 3\nL3.VMT 50 3\nL4.VMT 55 3\nL5.VMT 60 3\n");
    for (CourseLesson &l : course) l.strokes = 1000;
    const std::vector<HistoryRecord> records = {
        Rec("L1.VMT", 1000, 50, 1200), Rec("l1.vmt", 1000, 20, 1200), Rec("L2.VMT", 1000, 10, 1500),
        Rec("L3.VMT", 1000, 40, 600),  Rec("L4.VMT", 100, 0, 60),     Rec("L5.VMT", 1000, 0, 60, true),
    };
    EXPECT_EQ(LessonsPassed(course, records, CourseGoal{}), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(NextLesson(LessonsPassed(course, records, CourseGoal{})), 1u);
    EXPECT_EQ(FurthestLesson(course, records), 3);
    // A class-wide goal: 80 % of the speed, up to 5 % errors.
    const CourseGoal classWide = ClassGoal(80, 5);
    EXPECT_EQ(GoalOf(course[1], classWide).perMinute, 36);
    EXPECT_EQ(LessonsPassed(course, records, classWide), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(NextLesson(LessonsPassed(course, records, classWide)), 3u);
    EXPECT_EQ(NextLesson({true, true}), 2u);
}

class CourseRunTest : public ExerciseTest {
protected:
    void SetUp() override {
        ExerciseTest::SetUp();
        SetUpProgressMenu();
        // The learner saves beside a course of two short lessons.
        std::filesystem::create_directory(dir / "LEKTION");
        const std::pair<const char *, const char *> files[] = {
            {"KURS.TXT", "# Kurs\nL1.VMT 40 3\nL2.VMT 45 3\n"},
            {"TITEL.TXT", "L1.VMT Lektion 1: Grundstellung\nL2.VMT Lektion 2: e und i\n"},
            {"L1.VMT", "asdf jkl\nfdsa lkj\n"},
            {"L2.VMT", "ded kik\n"},
        };
        for (const auto &[name, bytes] : files) WriteBytes(dir / ("LEKTION/" + std::string(name)), bytes);
        strlcopy(TheSettings.VMTDir, (dir.path() + "/").c_str(), sizeof TheSettings.VMTDir);
        strlcopy(TheSettings.SaveFile, (dir / "res.txt").c_str(), sizeof TheSettings.SaveFile);
        strcpy(TheSession.UserName, "Ben Kaya");
    }

    TempDir dir;
};

// Lesson 1 from the course list, typed once to its end at 600 A/min: the
// exercise stops after the last line, the goal is reached, and one key
// loads lesson 2, which the list then marks as the next.
TEST_F(CourseRunTest, APupilPassesLessonOneAndIsOfferedLessonTwo) {
    TestKey(13);
    ShowCourse();
    ASSERT_STREQ(TheText.AktText, "L1.VMT");
    const std::string keys = "asdf jkl fdsa lkj ";
    for (size_t k = 0; k < keys.size(); ++k) TestKey(keys[k], 1000 + 100 * static_cast<long long>(k));
    bool offered = false;
    TestWatchPresents([&] { offered = offered || ScreenShows(" Weiter mit Lektion 2 "); });
    TestKey(13);  // the evaluation's OK
    TestKey(13);  // on to lesson 2
    StartText(0);
    TestWatchPresents(nullptr);
    EXPECT_TRUE(offered);
    EXPECT_FALSE(TestScriptExhausted());
    EXPECT_STREQ(TheText.AktText, "L2.VMT");
    TestKey(27);
    ShowCourse();
    EXPECT_TRUE(ScreenShows("1 von 2 Lektionen bestanden")) << TestRow(22);
    EXPECT_TRUE(ScreenShows("\x10" "2   e und i")) << TestRow(6);
}

// The teacher's class-wide goal comes from the configuration.
TEST_F(CourseRunTest, TheConfigurationSetsTheClassWideGoal) {
    WriteBytes(dir / "k.cfg", "kursziel 80 5\r\n");
    ASSERT_EQ(ReadConfig((dir / "k.cfg").c_str()), 1);
    CourseLesson goal = GoalOf({"L1.VMT", 100, 3}, TheSettings.Kursziel);
    EXPECT_EQ(goal.perMinute, 80);
    EXPECT_EQ(goal.errorPercent, 5);
}

// The same text loaded the original way starts again after its last line.
TEST_F(CourseRunTest, ALessonLoadedTheOriginalWayStillStartsAgain) {
    ReadTextFile((dir / "LEKTION").c_str(), "L1.VMT");
    const std::string keys = "asdf jkl fdsa lkj asdf";
    for (size_t k = 0; k < keys.size(); ++k) TestKey(keys[k], 1000 + 100 * static_cast<long long>(k));
    TestKey(27, 4000);
    TestKey(13);
    StartText(0);
    EXPECT_FALSE(TestScriptExhausted());
    EXPECT_STREQ(TheText.AktText, "L1.VMT");
    EXPECT_EQ(TheResults.AktBew.Anschlaege, 22);
}

} // namespace
