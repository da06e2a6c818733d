/*
 * Follows a small class of two learners from history records through BuildReport to the figures,
 * tables and HTML page shown to the teacher. Rec makes the records, Report the class, and Page
 * gathers the page into one string that the tests search. Expected texts and numbers are tied to
 * the figures in Report, so a change there has to be carried through the tests.
 */
#include <gtest/gtest.h>

#include "html.h"
#include "options.h"
#include "report.h"
#include "tables.h"

namespace {

HistoryRecord Rec(const std::string &name, const char *zeit, int anschlaege, int fehler, int sekunden,
                  std::vector<CharCount> zeichen = {}) {
    HistoryRecord r;
    r.line = 2;
    r.name = name;
    r.text = "LEKT01.VMT";
    r.zeit = zeit;
    r.anschlaege = anschlaege;
    r.fehler = fehler;
    r.sekunden = sekunden;
    r.zeichen = std::move(zeichen);
    r.timed = true;
    return r;
}

// Eva typed twice, 10 minutes in all; e she misses most, d is her slowest,
// a and f are alike and a comes first.
ClassReport Report() {
    HistoryFile h{"v.tsv", {}, 0, 0};
    h.records = {
        Rec("Eva", "2026-12-01T08:00:00+01:00", 1200, 20, 300,
            {{U'a', 100, 0, 20000}, {U'd', 100, 1, 60000}, {U'e', 100, 9, 25000}, {U'f', 100, 0, 20000}}),
        Rec("Eva", "2026-12-08T08:00:00+01:00", 1500, 10, 300),
        Rec("Ben", "2026-12-08T09:00:00+01:00", 600, 30, 120),
    };
    return BuildReport({}, {h}, {});
}

std::string Page(const ClassReport &r) {
    std::string page;
    // HtmlPage hands its output over in pieces; they are joined here because a searched text could
    // otherwise lie across two of them.
    HtmlPage({&r, {}, "heute", false}, [&](std::string_view piece) { page += piece; });
    return page;
}

TEST(LearnerFiguresTest, PracticeTimeNetSpeedAndWeakestKeysOfEachLearner) {
    ClassReport r = Report();
    ASSERT_EQ(r.learners.size(), 2u);
    const Learner &eva = r.learners[1];
    ASSERT_EQ(eva.name, "Eva");
    Summary s = Summarize(eva);
    EXPECT_EQ(s.seconds, 600);
    // Net speed takes five strokes off for each error: 1200 + 1500 strokes with 20 + 10 errors in
    // 10 minutes give (2700 - 150) / 10 = 255.
    EXPECT_EQ(s.netPerMinute, (2700 - 5 * 30) / 10);
    // The order is part of the result: e was missed 9 times in 100, d once. Then a is listed
    // although it was never missed, and f, with the same figures, no longer gets a place.
    std::u32string keys;
    for (const KeyRate &k : eva.weakKeys) keys += k.ch;
    EXPECT_TRUE(keys == U"eda") << keys.size();
    std::string page = Page(r);
    EXPECT_NE(page.find("Übungszeit 0 Std. 10 Min., netto 255 A/min, schwächste Tasten: e, d, a"), std::string::npos);
}

// Ben's chart has Eva's scale: 300 A/min is the class's top.
TEST(LearnerFiguresTest, EveryChartHasTheClassScale) {
    ClassReport r = Report();
    std::string page = Page(r);
    size_t ben = page.find("<h3>Ben</h3>"), eva = page.find("<h3>Eva</h3>");
    ASSERT_NE(ben, std::string::npos);
    const std::string top = "text-anchor=\"end\" fill=\"#1f5fbf\">300</text>";
    EXPECT_NE(page.find(top, ben), std::string::npos);
    // Ben's part comes before Eva's, so a label found after his heading and before hers must
    // belong to his chart.
    EXPECT_LT(page.find(top, ben), eva);
    // Eva's two exercises of one lesson: its name stands once, at the first.
    const std::string lesson = "text-anchor=\"middle\">LEKT01</text>";
    size_t first = page.find(lesson, eva);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(page.find(lesson, first + 1), std::string::npos);
}

TEST(LearnerFiguresTest, TheExerciseTableHasARowForEachExercise) {
    ClassReport r = Report();
    // The learners' parts, one after the other.
    Table t = ExercisesTable(r, Learner{}, ',');
    // The table made for an empty Learner supplies the column heads and no rows; the rows of the
    // real learners are then added under it, Ben's one and Eva's two.
    for (const Learner &l : r.learners) {
        Table mine = ExercisesTable(r, l, ',');
        EXPECT_EQ(mine.head, t.head);
        t.rows.insert(t.rows.end(), mine.rows.begin(), mine.rows.end());
    }
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.head[0], "Name");
    EXPECT_EQ(t.rows[0][0], "Ben");
    EXPECT_EQ(t.rows[2][0], "Eva");
    size_t net = static_cast<size_t>(std::find(t.head.begin(), t.head.end(), "netto A/min") - t.head.begin());
    ASSERT_LT(net, t.head.size());
    EXPECT_EQ(t.head[net - 1], "A/min");
    // Eva's second exercise: 1500 strokes less 5 * 10 for errors are 1450, over 5 minutes 290.
    EXPECT_EQ(t.rows[2][net], "290");
    EXPECT_EQ(t.rows[2].size(), t.head.size());
}

// With the course, the overview and the page say where each learner
// stands: Eva passed lesson 1 (300 A/min), Ben made too many errors.
TEST(LearnerFiguresTest, ThePlaceInTheCourseWhenTheReportHasIt) {
    ClassReport r = Report();
    Table plain = OverviewTable(r, ',');
    r.course = ParseCourse("LEKT01.VMT 250 3\nLEKT02.VMT 280 3\n");
    Table t = OverviewTable(r, ',');
    ASSERT_EQ(t.head.size(), plain.head.size() + 2);
    EXPECT_EQ(t.head.back(), "bestanden");
    // Both learners stand at lesson 1, since neither has typed lesson 2. Ben reaches 300 A/min
    // like Eva, but his 30 errors in 600 strokes are 5 percent; her 10 in 1500 are about 0.7.
    EXPECT_EQ(std::vector<std::string>(t.rows[0].end() - 2, t.rows[0].end()), (std::vector<std::string>{"1", "0 von 2"}));
    EXPECT_EQ(std::vector<std::string>(t.rows[1].end() - 2, t.rows[1].end()), (std::vector<std::string>{"1", "1 von 2"}));
    std::string page = Page(r);
    EXPECT_NE(page.find("Im Kurs bei Lektion 1, 1 von 2 Lektionen bestanden"), std::string::npos);
    // Without a course the two extra columns must go again, leaving the same head as before.
    r.course.clear();
    EXPECT_EQ(OverviewTable(r, ',').head, plain.head);
}

TEST(LearnerFiguresTest, TheExerciseTableLiesBesideTheSummary) {
    // The suffix goes before a .csv ending in either case. A dot in a directory name is no ending,
    // and a file called just .csv has none, so there the suffix goes to the very end.
    const struct {
        const char *csv, *exercises;
    } cases[] = {
        {"klasse.csv", "klasse-uebungen.csv"},
        {"ordner.neu/klasse", "ordner.neu/klasse-uebungen"},
        {".csv", ".csv-uebungen"},
        {"/tmp/7b.CSV", "/tmp/7b-uebungen.CSV"},
    };
    for (const auto &c : cases) EXPECT_EQ(ExercisesCsvName(c.csv), c.exercises) << c.csv;
}

} // namespace
