// velmor-bericht: the class report for the teacher.
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "html.h"
#include "options.h"
#include "sources.h"
#include "tables.h"

namespace {

const char *const Program = "velmor-bericht";

void Say(const std::string &text) { fprintf(stderr, "%s: %s\n", Program, text.c_str()); }

bool WriteFile(const std::string &path, const std::string &data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    out.close();
    if (out) return true;
    Say("kann „" + path + "“ nicht schreiben");
    return false;
}

std::string Now() {
    time_t t = time(nullptr);
    struct tm tm;
    localtime_r(&t, &tm);
    char buf[32];
    strftime(buf, sizeof buf, "%d.%m.%Y um %H:%M Uhr", &tm);
    return buf;
}

// The learner of that name, "" when there is none; an exact match first,
// then one that differs only in case.
const Learner *FindLearner(const ClassReport &r, const std::string &name) {
    for (const Learner &l : r.learners)
        if (l.name == name) return &l;
    for (const Learner &l : r.learners)
        if (CollationKey(l.name).substr(0, CollationKey(l.name).find('\x01')) ==
            CollationKey(name).substr(0, CollationKey(name).find('\x01')))
            return &l;
    return nullptr;
}

} // namespace

int main(int argc, char **argv) {
    Options o;
    std::string error;
    if (!ParseOptions(argc, argv, o, error)) {
        Say(error);
        fprintf(stderr, "Hilfe: %s --help\n", Program);
        return 2;
    }
    if (o.help) {
        fputs(HelpText, stdout);
        return 0;
    }
    Sources s = ReadSources(o.paths);
    ClassReport report = BuildReport(s.results, s.histories, o.filter);
    bool failed = !s.problems.empty();
    for (const Problem &p : s.problems)
        Say(p.file + (p.line ? ":" + std::to_string(p.line) : "") + ": " + p.message);

    Table table;
    if (!o.name.empty()) {
        const Learner *l = FindLearner(report, o.name);
        if (!l) {
            Say("keine Übungen von „" + o.name + "“ gefunden");
            report.learners.clear();
        } else {
            Learner one = *l;
            report.learners = {one};
        }
        table = report.learners.empty() ? LearnerTable(Learner{}, ',') : LearnerTable(report.learners[0], ',');
    } else {
        table = OverviewTable(report, ',');
    }
    fputs(ShowTable(table).c_str(), stdout);
    Table changed = ChangedTable(report);
    if (!changed.rows.empty()) {
        printf("\nVerändert (die Prüfzahl passt nicht zu den Zahlen):\n%s", ShowTable(changed).c_str());
        Say(std::to_string(changed.rows.size()) +
            (changed.rows.size() == 1 ? " Ergebnis ist verändert" : " Ergebnisse sind verändert"));
        failed = true;
    }

    if (!o.csv.empty()) {
        char decimal = o.csvPoint ? '.' : ',';
        Table csv = o.name.empty() ? OverviewTable(report, decimal)
                                   : LearnerTable(report.learners.empty() ? Learner{} : report.learners[0], decimal);
        failed = !WriteFile(o.csv, CsvTable(csv, o.csvPoint ? ',' : ';')) || failed;
    }
    if (!o.html.empty()) {
        PageContent page{&report, s.problems, Now(), !o.name.empty()};
        failed = !WriteFile(o.html, HtmlPage(page)) || failed;
    }
    return failed ? 1 : 0;
}
