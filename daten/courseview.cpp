// The course list of the menu " Fortschritt " and the course's word after
// an evaluation.
#include "courseview.h"

#include <algorithm>
#include <cstring>

#include "colours.h"
#include "console.h"
#include "course.h"
#include "figures.h"
#include "headings.h"
#include "history.h"
#include "platform.h"
#include "progressviews.h"
#include "results.h"
#include "settings.h"
#include "texts.h"
#include "request.h"
#include "velmor20.h"

namespace {

// The lesson of the course that is loaded, as its index; -1 for none.
int CourseRun = -1;

// Rows of the list on the screen, and the room for a title.
constexpr int LIST_TOP = 5, LIST_ROWS = 16;
// Same width as the title column in DrawList's row format, so a shortened title never pushes the
// columns after it to the right.
constexpr size_t TITLE_ROOM = 38;

std::string LessonDir() { return JoinPath(TheSettings.VMTDir, COURSE_DIR); }

// The lesson's title: its first heading line without "Lektion N: " and
// without what is in brackets, cut at a word where it is too long.
std::string Title(const CourseLesson &l) {
    // Without a heading the file name stands in, so a row always names its lesson. "Lektion 7:
    // Grundreihe (asdf)" becomes "Grundreihe": the prefix goes first, then everything from " ("
    // on.
    std::vector<std::string> heading = HeadingOf(LessonDir().c_str(), l.file.c_str());
    if (heading.empty()) return l.file;
    std::string t = heading[0];
    size_t colon = t.find(": ");
    if (t.starts_with("Lektion ") && colon != std::string::npos) t = t.substr(colon + 2);
    if (size_t bracket = t.find(" ("); bracket != std::string::npos) t.resize(bracket);
    if (t.size() > TITLE_ROOM) {
        // The search may start at index 38, one past the room, so a title whose first 38
        // characters end exactly at a word keeps all of them. With no blank at all it is cut hard
        // at 38.
        size_t blank = t.rfind(' ', TITLE_ROOM);
        t.resize(blank == std::string::npos ? TITLE_ROOM : blank);
        while (!t.empty() && (t.back() == ',' || t.back() == ' ')) t.pop_back();
    }
    return t;
}

std::string Goal(const CourseLesson &l) {
    CourseLesson g = GoalOf(l, TheSettings.Kursziel);
    return std::to_string(g.perMinute) + " A/min, " + std::to_string(g.errorPercent) + " %";
}

// The best of the learner's exercises of a lesson: a passing one first,
// then the fastest.
const HistoryRecord *Best(const std::vector<HistoryRecord> &records, const CourseLesson &l) {
    const HistoryRecord *best = nullptr;
    // Pairs compare by the first member and then by the second, so a passing run at 120 A/min
    // beats a failing one at 200. The strict > in the loop keeps the earlier of two equal runs.
    auto rank = [&](const HistoryRecord &r) {
        return std::make_pair(ReachesGoal(r, l, TheSettings.Kursziel), WholePerMinute(r.anschlaege, r.sekunden));
    };
    for (const HistoryRecord &r : records)
        if (IsLesson(r, l) && (!best || rank(r) > rank(*best))) best = &r;
    return best;
}

std::string Result(const HistoryRecord *r) {
    if (!r) return "";
    return std::to_string(WholePerMinute(r->anschlaege, r->sekunden)) + " A/min, " +
           Comma(ErrorPercent(r->fehler, r->anschlaege)) + " %";
}

// CourseRun is set only when the text now loaded bears the lesson's file name, so a load that did
// not bring in this lesson never marks it as running. k must be a valid index into course.
void LoadLesson(const std::vector<CourseLesson> &course, size_t k) {
    ReadTextFile(LessonDir().c_str(), course[k].file.c_str());
    if (TheText.Zeilen > 0 && strcmp(TheText.AktText, course[k].file.c_str()) == 0) CourseRun = static_cast<int>(k);
}

void DrawList(const std::vector<CourseLesson> &course, const std::vector<HistoryRecord> &records,
              const std::vector<bool> &passed, size_t next, size_t top, size_t at) {
    Colors(Scheme().ViewFG, Scheme().ViewBG);
    gotoxy(3, 3);
    cprintf("%-3s %-38s %-14s %-16s", "Nr", "Lektion", "Ziel", "Ihr Bestes");
    char line[100];
    for (int row = 0; row < LIST_ROWS; ++row) {
        size_t k = top + static_cast<size_t>(row);
        gotoxy(2, LIST_TOP + row);
        // Rows past the end of a short course are blanked over the full width, which wipes
        // whatever stood there before.
        if (k >= course.size()) {
            cprintf("%78s", "");
            continue;
        }
        if (k == at) Colors(Scheme().menu.active, Scheme().menu.activeBack);
        // The arrow takes the first column, so the number starts at column 3 under the heading
        // "Nr". Marker, columns and gaps add up to 76 characters, and the check mark for a passed
        // lesson follows as the 77th.
        snprintf(line, sizeof line, "%c%-3zu %-38s %-14s %-16s %s", k == next ? '\x10' : ' ', k + 1,
                 Title(course[k]).c_str(), Goal(course[k]).c_str(), Result(Best(records, course[k])).c_str(),
                 passed[k] ? "\xFB" : "");
        // Pads and cuts to exactly 78 columns, so the highlight of the chosen row spans the whole
        // line and no row runs over.
        cprintf("%-78.78s", line);
        Colors(Scheme().ViewFG, Scheme().ViewBG);
    }
    gotoxy(3, 22);
    size_t done = static_cast<size_t>(std::count(passed.begin(), passed.end(), true));
    // The literal is split after \x84 because a hex escape goes on through every hex digit, and
    // the "c" that follows would be taken into it.
    std::string summary = std::to_string(done) + " von " + std::to_string(course.size()) +
                          " Lektionen bestanden (\xFB), \x10 die n\x84" "chste";
    cprintf("%-76s", summary.c_str());
}

} // namespace

void ShowCourse() {
    std::vector<CourseLesson> course = ReadCourse(LessonDir());
    if (course.empty()) {
        std::string text = "\n  Kein Kurs gefunden: Im Verzeichnis " + std::string(COURSE_DIR) + "  \n  fehlt die Datei " +
                           COURSE_NAME + ".  \n\n";
        Request("", text.c_str(), " OK ");
        return;
    }
    History h = LearnersHistory();
    std::vector<bool> passed = LessonsPassed(course, h.records, TheSettings.Kursziel);
    size_t next = NextLesson(passed);
    // The cursor starts on the next lesson, or on the last one when next lies past the end. The
    // early return for an empty course keeps size() - 1 from wrapping round.
    size_t at = std::min(next, course.size() - 1), top = 0;
    OpenView(" Kurs: " + Learner().substr(0, 50) + " ");
    Colors(Scheme().ViewFG, Scheme().ViewBG);
    gotoxy(3, 24 - 1);
    cputs(" Enter: Lektion laden   Esc: zur\x81" "ck ");
    for (;;) {
        // Scrolls just far enough to keep the cursor in view: with at = 20 and top = 0, top
        // becomes 5 and lessons 5 to 20 (by index) fill the 16 rows.
        if (at < top) top = at;
        if (at >= top + LIST_ROWS) top = at - LIST_ROWS + 1;
        DrawList(course, h.records, passed, next, top, at);
        int c = getch();
        if (c == 27) return;
        if (c == 13) {
            LoadLesson(course, at);
            return;
        }
        // Cursor and paging keys arrive as a 0 followed by a scan code; any other plain character
        // is ignored.
        if (c != 0) continue;
        int scan = getch();
        // The indexes are unsigned, so each step is checked before it is taken. Page up from 20
        // goes to 4, from 16 or less to 0; page down stops at the last lesson.
        if (scan == SC_UP && at > 0) --at;
        else if (scan == SC_DOWN && at + 1 < course.size()) ++at;
        else if (scan == SC_PGUP) at = at > LIST_ROWS ? at - LIST_ROWS : 0;
        else if (scan == SC_PGDN) at = std::min(at + LIST_ROWS, course.size() - 1);
        else if (scan == SC_HOME) at = 0;
        else if (scan == SC_END) at = course.size() - 1;
    }
}

bool CourseRunEnds(int line, int lines) { return CourseRun >= 0 && line + 1 >= lines; }

void LeaveCourse() { CourseRun = -1; }

// Reads its figures from TheResults.AktBew, so Evaluate must have succeeded first, as Auswertung
// sees to. Does nothing outside the course or when the text was not copied.
void CourseEvaluated(int lauf) {
    if (CourseRun < 0 || lauf != 0) return;
    // Only the index is kept between calls, so the course is read again, and an index it no longer
    // holds ends the matter quietly.
    std::vector<CourseLesson> course = ReadCourse(LessonDir());
    size_t k = static_cast<size_t>(CourseRun);
    if (k >= course.size()) return;
    // The run is put into the form of a history record, so that it is judged by the same
    // ReachesGoal that ranks the runs in the list.
    HistoryRecord r;
    r.text = course[k].file;
    r.anschlaege = TheResults.AktBew.Anschlaege;
    r.fehler = TheResults.AktBew.Fehler;
    r.sekunden = TheResults.AktBew.Sekunden;
    CourseLesson g = GoalOf(course[k], TheSettings.Kursziel);
    std::string goal = "  Ziel: " + std::to_string(g.perMinute) + " A/min, h\x94" "chstens " +
                       std::to_string(g.errorPercent) + " % Fehler  \n";
    if (!ReachesGoal(r, course[k], TheSettings.Kursziel)) {
        // An unfinished lesson is named as the reason before speed or errors, since good figures
        // on part of a lesson do not pass it.
        std::string why = !CoversLesson(r, course[k])
                              ? "\n  Die Lektion ist noch nicht zu Ende geschrieben.  \n"
                              : "\n  Das Ziel ist noch nicht erreicht: " + Result(&r) + " Fehler.  \n";
        Request(" Kurs ", (why + goal + "  Mit F5 noch einmal.  \n\n").c_str(), " OK ");
        return;
    }
    std::string text = "\n  Ziel erreicht: " + Result(&r) + " Fehler.  \n" + goal;
    if (k + 1 >= course.size()) {
        Request(" Kurs ", (text + "  Das war die letzte Lektion des Kurses.  \n\n").c_str(), " OK ");
        return;
    }
    // k counts from 0 but the buttons count from 1: after index 4, which is lesson 5, the offer is
    // lesson 6, hence k + 2, while index k + 1 is loaded.
    std::string buttons = " Weiter mit Lektion " + std::to_string(k + 2) + " | Hier bleiben ";
    if (Request(" Kurs ", (text + "\n").c_str(), buttons.c_str()) == 1) LoadLesson(course, k + 1);
}

void ResetCourseView() { CourseRun = -1; }
