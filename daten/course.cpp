// Reading the course of a lesson directory and what its lessons teach.
#include "course.h"

#include "platform.h"
#include "texts.h"

namespace {

// A course file is small; anything larger is not one.
constexpr size_t COURSE_MAX = 1 << 20;

} // namespace

std::vector<CourseLesson> ReadCourse(const std::string &dir) {
    std::string data;
    if (!ReadSmallText(JoinPath(dir, COURSE_NAME).c_str(), COURSE_MAX, data)) return {};
    std::vector<CourseLesson> course = ParseCourse(data);
    for (CourseLesson &l : course) {
        std::string text;
        if (!ReadSmallText(JoinPath(dir, l.file).c_str(), COURSE_MAX, text)) continue;
        // Every character and every line end is a keystroke.
        for (char c : text) l.strokes += static_cast<unsigned char>(c) >= 32 || c == '\n';
    }
    return course;
}

std::set<unsigned char> TaughtChars(const std::string &dir, const std::vector<CourseLesson> &course, int last) {
    std::set<unsigned char> taught;
    for (int k = 0; k <= last && k < static_cast<int>(course.size()); ++k) {
        std::string text;
        if (!ReadSmallText(JoinPath(dir, course[static_cast<size_t>(k)].file).c_str(), COURSE_MAX, text)) continue;
        for (char c : text)
            if (static_cast<unsigned char>(c) >= 32) taught.insert(static_cast<unsigned char>(c));
    }
    return taught;
}
