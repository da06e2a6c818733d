/*
 * Builds class reports from saved result files and history records, and checks how BuildReport
 * merges them: which exercises are the same, whose they are, how learners and weak keys are
 * ordered, and what a filter leaves. File and History make the two kinds of input, and Names
 * reduces a report to its learners in order. Most of the saved blocks rest on the defaults of
 * BlockFigures, such as 120 strokes, so blocks with unchanged figures are meant to look alike.
 */
#include <gtest/gtest.h>

#include "bericht/blocks.h"
#include "report.h"

namespace {

ResultFile File(const std::string &text, const std::string &name = "k/eva.txt") { return ParseResults(text, name); }

HistoryRecord History(const std::string &name, Stamp zeit, int anschlaege, int fehler, int sekunden,
                      std::vector<CharCount> zeichen = {}) {
    HistoryRecord r;
    r.line = 2;
    r.name = name;
    r.text = "LEKT01.VMT";
    char iso[40];
    // A Stamp holds the date and time as decimal digits, year first: 8:59:00 on 24 December 2026
    // is 20261224085900. Dividing by 10000000000 leaves the year, and each later step cuts out two
    // digits with % 100. The offset is always +01:00, and the tests expect the local time back
    // unchanged.
    snprintf(iso, sizeof iso, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld+01:00", zeit / 10000000000,
             zeit / 100000000 % 100, zeit / 1000000 % 100, zeit / 10000 % 100, zeit / 100 % 100, zeit % 100);
    r.zeit = iso;
    r.anschlaege = anschlaege;
    r.fehler = fehler;
    r.sekunden = sekunden;
    r.zeichen = std::move(zeichen);
    return r;
}

std::vector<std::string> Names(const ClassReport &r) {
    std::vector<std::string> out;
    for (const Learner &l : r.learners) out.push_back(l.name);
    return out;
}

TEST(ReportTest, AnExerciseSavedAgainAsThePreviousResultCountsOnce) {
    BlockFigures first, second, previous;
    second.anschlaege = 150;
    second.when = "24.12.2026  9:10:00";
    previous.when = "";
    // The block without a time has the figures of the first one, so it is that exercise once more
    // although it follows the second. With the copy in the other file, four blocks come down to
    // two exercises.
    std::string text = NameLine("Eva") + BlockText(first) + NameLine("Eva") + BlockText(second) + BlockText(previous);
    // The same save once more, as an appending F3 pressed twice writes it.
    ClassReport r = BuildReport({File(text), File(NameLine("Eva") + BlockText(first), "k/kopie.txt")}, {}, {});
    ASSERT_EQ(r.learners.size(), 1u);
    ASSERT_EQ(r.learners[0].exercises.size(), 2u);
    EXPECT_EQ(r.learners[0].exercises[0].anschlaege, 120);
    // Of the duplicates, the one in the file given first is named as the source, with the line
    // where its block begins.
    EXPECT_EQ(r.Source(r.learners[0].exercises[0]), "k/eva.txt:3");
    EXPECT_EQ(r.learners[0].exercises[1].anschlaege, 150);
}

// Two exercises of the same figures are told apart by what was typed.
TEST(ReportTest, TheSameFiguresWithOtherTypedLinesAreAnotherExercise) {
    std::string first = NameLine("Eva") + BlockText(BlockFigures{});
    std::string other = first;
    other.replace(other.find("abc"), 3, "abd");
    ClassReport r = BuildReport({File(first + other + first)}, {}, {});
    // Three blocks go in, but the third equals the first down to its typed lines, so two exercises
    // remain.
    ASSERT_EQ(r.learners.size(), 1u);
    EXPECT_EQ(r.learners[0].exercises.size(), 2u);
}

TEST(ReportTest, ThePreviousResultSavedByTheNextLearnerStaysWithItsOwner) {
    BlockFigures eva, ben;
    ben.anschlaege = 150;
    // Equal figures and no time of its own: that is how a previous result appears in a save. It
    // must not be credited to Ben, whose name stands above it.
    BlockFigures evasAgain = eva;
    evasAgain.when = "";
    // Ben saves at the trainer where Eva was before him, with her exercise
    // as the previous result.
    std::string text = NameLine("Eva") + BlockText(eva) + NameLine("Ben") + BlockText(ben) + BlockText(evasAgain);
    ClassReport r = BuildReport({File(text)}, {}, {});
    ASSERT_EQ(Names(r), (std::vector<std::string>{"Ben", "Eva"}));
    EXPECT_EQ(r.learners[0].exercises.size(), 1u);
    EXPECT_EQ(r.learners[0].exercises[0].anschlaege, 150);
    EXPECT_EQ(r.learners[1].exercises.size(), 1u);
}

TEST(ReportTest, AHistoryRecordOfASavedExerciseIsTheSameExercise) {
    BlockFigures f;
    HistoryFile h;
    h.file = "k/velmor-verlauf.tsv";
    // This record has the strokes, errors and seconds of the default block, but its time is some
    // minutes before the save at 9:05:07. The match therefore cannot depend on equal times. The
    // second record has no block and stays an exercise of its own.
    h.records = {History("Eva", MakeStamp(2026, 12, 24, 8, 59, 0), 120, 3, 60),
                 History("Eva", MakeStamp(2026, 12, 23, 8, 0, 0), 100, 10, 60)};
    ClassReport r = BuildReport({File(NameLine("Eva") + BlockText(f))}, {h}, {});
    ASSERT_EQ(r.learners.size(), 1u);
    const auto &e = r.learners[0].exercises;
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].check, Check::Unchecked);
    EXPECT_EQ(e[0].anschlaege, 100);
    // The saved block, with the history's time of the exercise.
    EXPECT_EQ(e[1].check, Check::Ok);
    EXPECT_EQ(e[1].zeit, MakeStamp(2026, 12, 24, 8, 59, 0));
}

TEST(ReportTest, AChangedBlockIsCountedButItsFiguresAreNot) {
    BlockFigures good, edited;
    edited.anschlaege = 500;
    edited.when = "25.12.2026  9:00:00";
    // The 7 passed to BlockText makes the block's check fail. The exercise stays in the learner's
    // list as Changed, but its 500 strokes must reach neither count nor best.
    ClassReport r =
        BuildReport({File(NameLine("Eva") + BlockText(good) + NameLine("Eva") + BlockText(edited, 7))}, {}, {});
    ASSERT_EQ(r.learners.size(), 1u);
    Summary s = Summarize(r.learners[0]);
    EXPECT_EQ(s.count, 1);
    EXPECT_EQ(s.changed, 1);
    EXPECT_EQ(s.best, 120);
    EXPECT_EQ(r.learners[0].exercises[1].check, Check::Changed);
}

TEST(ReportTest, SummaryFiguresAndTrend) {
    // The trend compares the mean of the latest speeds with the mean of as many before them. Three
    // exercises allow groups of one, so 200, 100, 101 gives 101 - 100 = 1; seven give groups of
    // three, 390 against 320, and 70 / 3 is cut to 23. A single exercise has nothing to compare
    // with and so no trend.
    struct Case {
        std::vector<int> speeds;
        int last, best;
        std::optional<int> trend;
    } cases[] = {
        {{100}, 100, 100, std::nullopt},
        {{100, 130}, 130, 130, 30},
        {{100, 110, 120, 90, 100, 140, 150}, 150, 150, 23}, // (100+140+150 - 110-120-90) / 3
        {{200, 100, 101}, 101, 200, 1},
    };
    for (const Case &c : cases) {
        Learner l{"Eva", {}, ""};
        for (int v : c.speeds) {
            Exercise e;
            e.anschlaege = v;
            e.fehler = 1;
            // With 60 seconds the strokes are also the speed per minute, so the numbers in the
            // table can be used for both.
            e.sekunden = 60;
            l.exercises.push_back(e);
        }
        Summary s = Summarize(l);
        EXPECT_EQ(s.count, static_cast<int>(c.speeds.size()));
        EXPECT_EQ(s.last, c.last);
        EXPECT_EQ(s.best, c.best);
        EXPECT_EQ(s.trend, c.trend) << c.speeds.size();
    }
    Learner l{"Eva", {}, ""};
    l.exercises.resize(2);
    l.exercises[0].anschlaege = 300;
    l.exercises[0].fehler = 3;
    l.exercises[1].anschlaege = 100;
    l.exercises[1].fehler = 5;
    // The percentage is taken over all strokes: 8 errors in 400 are 2 percent. The mean of the two
    // exercises, 1 and 5 percent, would be 3.
    EXPECT_DOUBLE_EQ(Summarize(l).errorPercent, 2.0);
    EXPECT_EQ(Summarize(l).last, 0); // no time, no speed
}

TEST(ReportTest, LearnersInGermanOrder) {
    HistoryFile h;
    h.file = "k/velmor-verlauf.tsv";
    for (const char *n : {"Zoe", "Paul", "Ömer", "Ulla", "Ärzte", "Adam", "Strauß", "Strauss", "bert"})
        h.records.push_back(History(n, MakeStamp(2026, 1, 1, 8, 0, 0), 100, 1, 60));
    ClassReport r = BuildReport({}, {h}, {});
    // Umlauts sort with their base letters and case does not matter; a comparison of bytes would
    // put bert, Ömer and Ärzte after Zoe. Strauss and Strauß stay two learners in a fixed order.
    EXPECT_EQ(Names(r),
              (std::vector<std::string>{"Adam", "Ärzte", "bert", "Ömer", "Paul", "Strauss", "Strauß", "Ulla", "Zoe"}));
}

TEST(ReportTest, NumbersInNamesGoByTheirValue) {
    HistoryFile h;
    h.file = "k/velmor-verlauf.tsv";
    for (const char *n : {"Kind Nummer 10", "Kind Nummer 2", "Kind Nummer 1", "Kind Nummer 02", "Kind 7b", "Kind 10a"})
        h.records.push_back(History(n, MakeStamp(2026, 1, 1, 8, 0, 0), 100, 1, 60));
    // Digits compare as a number, so 7b comes before 10a. 02 and 2 have the same value but remain
    // different names, with 02 first.
    EXPECT_EQ(Names(BuildReport({}, {h}, {})),
              (std::vector<std::string>{"Kind 7b", "Kind 10a", "Kind Nummer 1", "Kind Nummer 02", "Kind Nummer 2",
                                        "Kind Nummer 10"}));
}

TEST(ReportTest, FiltersByTextAndDate) {
    HistoryFile h;
    h.file = "k/velmor-verlauf.tsv";
    h.records = {History("Eva", MakeStamp(2026, 12, 1, 8, 0, 0), 100, 1, 60),
                 History("Eva", MakeStamp(2026, 12, 10, 8, 0, 0), 110, 1, 60),
                 History("Ben", MakeStamp(2026, 12, 11, 8, 0, 0), 120, 1, 60)};
    h.records[2].text = "LEKT02.VMT";
    Filter seit;
    // The limit is midnight, so Eva's exercise on 10 December at 8:00 still counts and the one on
    // 1 December drops out.
    seit.seit = MakeStamp(2026, 12, 10, 0, 0, 0);
    ClassReport r = BuildReport({}, {h}, seit);
    EXPECT_EQ(Names(r), (std::vector<std::string>{"Ben", "Eva"}));
    EXPECT_EQ(r.learners[1].exercises.size(), 1u);
    Filter text;
    // Written in small letters on purpose: the records hold LEKT02.VMT, and the filter has to
    // ignore case.
    text.text = "lekt02.vmt";
    EXPECT_EQ(Names(BuildReport({}, {h}, text)), std::vector<std::string>{"Ben"});
}

TEST(ReportTest, TheWeakestKeysOfTheClass) {
    HistoryFile h;
    h.file = "k/velmor-verlauf.tsv";
    const Stamp day = MakeStamp(2026, 1, 1, 8, 0, 0);
    h.records = {History("Eva", day, 100, 1, 60, {{U'a', 40, 2}, {U'ä', 8, 4}, {U'f', 10, 3}, {U' ', 50, 0}}),
                 History("Ben", day, 100, 1, 60, {{U'a', 40, 6}, {U'ä', 8, 4}, {U'g', 10, 3}})};
    // The keys of both learners are added up before the shares are taken: ä has 8 errors in 16, f
    // and g 3 in 10 each, a 8 in 80.
    ClassReport r = BuildReport({}, {h}, {});
    // ä has the most errors by share; f and g tie and go by code; a blank
    // never missed is no weak key.
    ASSERT_EQ(r.weakKeys.size(), 4u);
    EXPECT_EQ(r.weakKeys[0].ch, U'ä');
    EXPECT_EQ(r.weakKeys[0].soll, 16);
    EXPECT_EQ(r.weakKeys[1].ch, U'f');
    EXPECT_EQ(r.weakKeys[2].ch, U'g');
    EXPECT_EQ(r.weakKeys[3].ch, U'a');
    EXPECT_DOUBLE_EQ(ErrorPercent(r.weakKeys[3].falsch, r.weakKeys[3].soll), 10.0);
    EXPECT_EQ(KeyName(U' '), "Leertaste");
}

TEST(ReportTest, AFileWithoutNamesIsOneLearnersByItsName) {
    // With no name line in the file, the learner is called after the file, without its directory
    // and ending.
    ClassReport r = BuildReport({File(BlockText(BlockFigures{}), "klasse/mia.txt")}, {}, {});
    EXPECT_EQ(Names(r), std::vector<std::string>{"mia"});
}

} // namespace
