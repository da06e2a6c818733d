// Parsing the course file and the learner's place in the course.
#include "courseplan.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "cp437.h"
#include "figures.h"

namespace {

// The sizes are compared first because std::equal takes its length from a alone and would read
// past the end of a shorter b.
bool SameName(const std::string &a, const std::string &b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Cp437Lower(x) == Cp437Lower(y); });
}

// The file name of a record's text, without a directory before it.
std::string BaseOf(const std::string &text) {
    size_t slash = text.find_last_of("/\\");
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

bool Whole(const std::string &s, int lo, int hi, int &v) {
    // At most four digits keeps atoi far inside the range of int. Signs and blanks are refused,
    // "0050" passes as 50, and "00050" is refused for its length.
    if (s.empty() || s.size() > 4 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    v = std::atoi(s.c_str());
    return v >= lo && v <= hi;
}

// Splits line at blanks into up to n words; returns how many words the line
// has, n + 1 for any more than n.
int Words(std::string_view line, std::string *words, int n) {
    static constexpr std::string_view Blanks = " \t\n\v\f\r";
    int count = 0;
    for (size_t at = line.find_first_not_of(Blanks); at != std::string_view::npos;
         at = line.find_first_not_of(Blanks, at)) {
        size_t end = std::min(line.find_first_of(Blanks, at), line.size());
        // This stands before the store, so that a word too many ends the count instead of being
        // written past the array.
        if (count == n) return n + 1;
        words[count++] = std::string(line.substr(at, end - at));
        at = end;
    }
    return count;
}

} // namespace

std::vector<CourseLesson> ParseCourse(const std::string &data) {
    std::vector<CourseLesson> out;
    std::string_view rest = data;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Only a "#" in the very first column makes a comment line.
        if (line.empty() || line[0] == '#') continue;
        std::string fields[3];
        if (Words(line, fields, 3) != 3) continue;
        CourseLesson l;
        // A line with a goal out of bounds is dropped whole, so the lessons after it move up one
        // index. The field strokes stays 0 (unknown) here.
        if (!Whole(fields[1], 1, 1000, l.perMinute) || !Whole(fields[2], 0, 100, l.errorPercent)) continue;
        l.file = fields[0];
        out.push_back(l);
    }
    return out;
}

CourseGoal ClassGoal(int percent, int errorPercent) {
    // A percent of 5 becomes 10 and one of 500 becomes 300. The error percentage has an upper
    // bound only: a negative value must get through, since GoalOf takes it as "keep the lesson's
    // own".
    return {std::clamp(percent, 10, 300), std::min(errorPercent, 100)};
}

CourseLesson GoalOf(const CourseLesson &lesson, const CourseGoal &goal) {
    CourseLesson g = lesson;
    // Adding 50 rounds to the nearest whole number: 150 at 75 percent is 11300 / 100 = 113. A goal
    // of 1 at 10 percent would come to 0, which max lifts to 1.
    g.perMinute = std::max(1, (lesson.perMinute * goal.percent + 50) / 100);
    if (goal.errorPercent >= 0) g.errorPercent = goal.errorPercent;
    return g;
}

bool IsLesson(const HistoryRecord &r, const CourseLesson &lesson) {
    // The record's name is UTF-8 and may have a directory before it, while the course's is code
    // page 437, so it is cut and converted before the two are compared.
    return !r.lauftext && SameName(Utf8ToCp437(BaseOf(r.text)), lesson.file);
}

bool CoversLesson(const HistoryRecord &r, const CourseLesson &lesson) {
    // Both sides are scaled up to avoid a division: a lesson of 1000 keystrokes needs 900, and 899
    // fails. With unknown strokes (0) the right side is 0 and the length decides nothing.
    return r.anschlaege * 10L >= lesson.strokes * 9L;
}

bool ReachesGoal(const HistoryRecord &r, const CourseLesson &lesson, const CourseGoal &goal) {
    CourseLesson g = GoalOf(lesson, goal);
    return IsLesson(r, lesson) && CoversLesson(r, lesson) && WholePerMinute(r.anschlaege, r.sekunden) >= g.perMinute &&
           ErrorPercent(r.fehler, r.anschlaege) <= g.errorPercent;
}

int FurthestLesson(const std::vector<CourseLesson> &course, const std::vector<HistoryRecord> &records) {
    int furthest = -1;
    for (const HistoryRecord &r : records)
        for (size_t k = 0; k < course.size(); ++k)
            if (IsLesson(r, course[k])) furthest = std::max(furthest, static_cast<int>(k));
    return furthest;
}

std::vector<bool> LessonsPassed(const std::vector<CourseLesson> &course, const std::vector<HistoryRecord> &records,
                                const CourseGoal &goal) {
    std::vector<bool> passed(course.size(), false);
    // One record that reaches the goal is enough, and a worse exercise later takes nothing back.
    for (const HistoryRecord &r : records)
        for (size_t k = 0; k < course.size(); ++k)
            if (ReachesGoal(r, course[k], goal)) passed[k] = true;
    return passed;
}

size_t NextLesson(const std::vector<bool> &passed) {
    // A gap counts before later successes: passed, not passed, passed gives 1.
    return static_cast<size_t>(std::find(passed.begin(), passed.end(), false) - passed.begin());
}
