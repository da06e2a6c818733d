// velmor-bericht: the class report for the teacher.
#include <cstdio>
#include <malloc.h>
#include <ctime>
#include <string>

#include "cp437.h"
#include "harmless.h"
#include "html.h"
#include "keys.h"
#include "options.h"
#include "platform.h"
#include "sources.h"
#include "tables.h"

namespace {

const char *const Program = "velmor-bericht";

// File names, names and texts from the class's files reach the terminal
// only as visible characters.
void Say(const std::string &text) { fprintf(stderr, "%s: %s\n", Program, Visible(text).c_str()); }

// Writes an output file through a temporary file beside it: a link, FIFO
// or hard link that someone planted under its name in a shared directory
// is replaced, never written through.
// The contents go out piece by piece as they are made.
bool WriteFile(const std::string &path, const std::function<void(const Put &)> &write) {
    int error = 0;
    if (ReplaceSharedPieces(path, write, error)) return true;
    Say("kann „" + path + "“ nicht schreiben: " + Cp437ToUtf8(SystemReason(error)));
    return false;
}

// A course file and its lessons are small; anything larger is not one.
constexpr off_t COURSE_LIMIT = 1 << 20;

// The text of a course file or lesson in code page 437; false when it
// cannot be read.
bool ReadCourseText(const std::string &path, std::string &text) {
    int error = 0;
    if (!ReadShared(path, COURSE_LIMIT, text, error)) return false;
    if (IsUtf8Text(text)) text = Utf8ToCp437(text);
    return true;
}

// The course of --kurs, each lesson's keystrokes counted from its text
// beside the course file as the trainer counts them.
bool LoadCourse(const std::string &path, std::vector<CourseLesson> &course) {
    std::string data;
    if (!ReadCourseText(path, data)) return false;
    course = ParseCourse(data);
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    for (CourseLesson &l : course) {
        std::string text;
        if (!ReadCourseText(dir + Cp437ToUtf8(l.file), text)) continue;
        for (char c : text) l.strokes += static_cast<unsigned char>(c) >= 32 || c == '\n';
    }
    return !course.empty();
}

std::string Now() {
    time_t t = time(nullptr);
    struct tm tm;
    localtime_r(&t, &tm);
    char buf[32];
    strftime(buf, sizeof buf, "%d.%m.%Y um %H:%M Uhr", &tm);
    return buf;
}

// The learner of that name, null when there is none; an exact match
// first, then one that differs only in case or umlaut dots.
const Learner *FindLearner(const ClassReport &r, const std::string &name) {
    auto letters = [](const std::string &n) {
        std::string key = CollationKey(n);
        return key.substr(0, key.find('\x01'));
    };
    for (const Learner &l : r.learners)
        if (l.name == name || (!l.login.empty() && l.login == name)) return &l;
    for (const Learner &l : r.learners)
        if (letters(l.name) == letters(name)) return &l;
    return nullptr;
}

} // namespace

int main(int argc, char **argv) {
    // The report's large lists are made and dropped one after the other: a
    // fixed threshold gives each back to the system when it is dropped,
    // where glibc's moving one would keep them in the heap for the next.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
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
    // The keys first, with the program's group; then that group is given
    // up for good, before any file of the class is read.
    StoreKeys keys = LoadKeys(o.paths);
    if (!DropGroup()) {
        Say("kann die Rechte der Gruppe nicht abgeben");
        return 2;
    }
    ReportBuilder builder(o.filter);
    Sources s = ReadSources(o.paths, keys, builder);
    ClassReport report = builder.Finish();
    bool failed = !s.problems.empty();
    if (!o.course.empty() && !LoadCourse(o.course, report.course)) {
        Say("„" + o.course + "“ ist keine lesbare Kursdatei");
        failed = true;
    }
    if (s.results == 0 && s.histories == 0) Say("keine Ergebnis- oder Verlaufsdateien gefunden");
    for (const Problem &p : s.problems) Say(p.file + (p.line ? ":" + std::to_string(p.line) : "") + ": " + p.message);
    // Every edited block read is named, whatever the filters show.
    for (const std::string &edited : builder.Edited()) {
        Say(edited);
        failed = true;
    }

    if (!o.name.empty()) {
        const Learner *l = FindLearner(report, o.name);
        if (!l) Say("keine Übungen von „" + o.name + "“ gefunden");
        report.learners = l ? std::vector<Learner>{*l} : std::vector<Learner>{};
    }
    auto table = [&](char decimal) {
        if (o.name.empty()) return OverviewTable(report, decimal);
        return LearnerTable(report, report.learners.empty() ? Learner{} : report.learners[0], decimal);
    };
    fputs(ShowTable(table(',')).c_str(), stdout);
    Table changed = ChangedTable(report);
    if (!changed.rows.empty())
        printf("\nVerändert (die Prüfzahl passt nicht zu den Zahlen):\n%s", ShowTable(changed).c_str());

    if (!o.csv.empty()) {
        char decimal = o.csvPoint ? '.' : ',', separator = o.csvPoint ? ',' : ';';
        failed = !WriteFile(o.csv, [&](const Put &put) { put(CsvTable(table(decimal), separator)); }) || failed;
        failed = !WriteFile(ExercisesCsvName(o.csv),
                            [&](const Put &put) {
                                put(CsvTable(ExercisesTable(report, Learner{}, decimal), separator));
                                for (const Learner &l : report.learners)
                                    put(CsvRows(ExercisesTable(report, l, decimal), separator));
                            }) ||
                 failed;
    }
    if (!o.html.empty()) {
        PageContent page{&report, s.problems, Now(), !o.name.empty()};
        failed = !WriteFile(o.html, [&](const Put &put) { HtmlPage(page, put); }) || failed;
    }
    return failed ? 1 : 0;
}
