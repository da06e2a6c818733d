// The class report on arbitrary bytes, read as a result file and as a
// history: result files are plain text that a pupil can edit, so no input
// may crash the reader, the check or any of the three outputs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "html.h"
#include "tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string_view in(reinterpret_cast<const char *>(data), size);
    ResultFile results = ParseResults(in, "f.txt");
    for (const ResultBlock &b : results.blocks) CheckMatches(b);
    HistoryFile history = ParseHistoryFile(in, "velmor-verlauf.tsv");
    ClassReport report = BuildReport({results}, {history}, {});
    ShowTable(OverviewTable(report, ','));
    for (const Learner &l : report.learners) CsvTable(LearnerTable(report, l, '.'), ',');
    PageContent page{&report, results.problems, "jetzt", true};
    HtmlPage(page, [](std::string_view) {});
    return 0;
}
