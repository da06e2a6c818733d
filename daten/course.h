// The course of the trainer: the lessons of the lesson directory, kept in
// a file KURS.TXT beside them (its plan in courseplan.h), and what the
// lessons have taught up to a place.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "courseplan.h"

// The course file in the lesson directory, and that directory below the
// exercise directory.
constexpr const char *COURSE_NAME = "KURS.TXT";
constexpr const char *COURSE_DIR = "LEKTION";

// The course of a lesson directory, each lesson's keystrokes counted from
// its text; empty without a course file.
std::vector<CourseLesson> ReadCourse(const std::string &dir);

// Every character the lesson texts of dir hold, from the first lesson to
// lesson last: what the course has taught up to there.
std::set<unsigned char> TaughtChars(const std::string &dir, const std::vector<CourseLesson> &course, int last);
