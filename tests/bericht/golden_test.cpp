// The report on the files that the trainer itself wrote (tests/golden,
// made by the trainer's GoldenFilesTest and tests/golden/refresh.sh): a
// change on either side that the other does not follow fails here.
#include <gtest/gtest.h>

#include "report.h"
#include "support.h"

namespace {

const std::string Golden = std::string(VELMOR_SOURCE_DIR) + "/tests/golden/";

TEST(GoldenFilesTest, TheReportReadsEveryBlockAndRecordTheTrainerWrote) {
    ResultFile results = ParseResults(ReadBytes(Golden + "ergebnisse.txt"), "ergebnisse.txt");
    for (const Problem &p : results.problems) ADD_FAILURE() << p.line << ": " << p.message;
    HistoryFile history = ParseHistoryFile(ReadBytes(Golden + HISTORY_NAME), HISTORY_NAME);
    EXPECT_EQ(history.skipped, 0);

    const struct {
        const char *name, *text;
        bool lauftext;
        int anschlaege, fehler, sekunden, apmin;
    } exercises[] = {
        {"=Ben Kaya", "LEKT01.VMT", false, 12, 0, 22, 32},
        {"Jörg Müller", "LEKT01.VMT", false, 12, 1, 7, 102},
        {"Jörg Müller", "LAUF.VMT", true, 12, 0, 17, 42},
    };
    ASSERT_EQ(history.records.size(), std::size(exercises));
    ClassReport report = BuildReport({results}, {history}, {});
    std::vector<std::pair<const Learner *, const Exercise *>> read;
    for (const Learner &l : report.learners)
        for (const Exercise &e : l.exercises) read.push_back({&l, &e});
    ASSERT_EQ(read.size(), std::size(exercises));
    for (size_t k = 0; k < read.size(); ++k) {
        const Exercise &e = *read[k].second;
        const auto &x = exercises[k];
        SCOPED_TRACE(x.name + std::string(" ") + x.text);
        EXPECT_EQ(read[k].first->name, x.name);
        EXPECT_EQ(report.Text(e), x.text);
        EXPECT_EQ(e.lauftext, x.lauftext);
        EXPECT_EQ(std::tie(e.anschlaege, e.fehler, e.sekunden), std::tie(x.anschlaege, x.fehler, x.sekunden));
        // The saved block was checked and matched with its history record.
        EXPECT_EQ(e.check, Check::Ok);
        EXPECT_EQ(report.Source(e).substr(0, 15), "ergebnisse.txt:");
        // The same A/min as the trainer's evaluation box and result block.
        EXPECT_EQ(PerMinute(e), x.apmin);
    }
    for (const ResultBlock &b : results.blocks) {
        EXPECT_TRUE(IsEmptyRecord(b) || CheckMatches(b)) << "line " << b.line;
        EXPECT_EQ(WholePerMinute(b.anschlaege, b.sekunden), b.apmin) << "line " << b.line;
    }
}

} // namespace
