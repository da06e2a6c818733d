// The plan of a course, shared by the trainer and the class report: the
// lessons in their order with a goal each, as a course file lists them,
// and a learner's place in it as the history shows it.
#pragma once
#include <string>
#include <vector>

#include "historyrecord.h"

struct CourseLesson {
    std::string file;  // the text's file name, code page 437
    int perMinute;     // the goal: at least these keystrokes per minute
    int errorPercent;  // and at most this error percentage
    int strokes = 0;   // the keystrokes of the whole text (0: unknown)
};

// The course file's contents (code page 437): lines "NAME A/MIN FEHLER",
// "#" starts a comment line; lines of another form are left out.
std::vector<CourseLesson> ParseCourse(const std::string &data);

// The class-wide goal from the configuration: the speed goals as a
// percentage of the course file's, and the highest error percentage of
// every lesson (negative: the course file's). The default leaves the
// course file's goals as they are.
struct CourseGoal {
    int percent = 100;
    int errorPercent = -1;
};

// The class-wide goal a configuration names, in the bounds it may take.
CourseGoal ClassGoal(int percent, int errorPercent);

// The goal of a lesson with the class-wide values applied.
CourseLesson GoalOf(const CourseLesson &lesson, const CourseGoal &goal);

// True when the exercise took nine tenths of the lesson's keystrokes at
// least, which the goal asks for besides its speed and errors.
bool CoversLesson(const HistoryRecord &r, const CourseLesson &lesson);

// True when the record is a copy exercise of the lesson (its text,
// whatever the case of the name), and when it also reached the lesson's
// goal over nine tenths of the text at least: a few quick keys and Esc
// pass no lesson.
bool IsLesson(const HistoryRecord &r, const CourseLesson &lesson);
bool ReachesGoal(const HistoryRecord &r, const CourseLesson &lesson, const CourseGoal &goal);

// The learner's place: the index of the furthest lesson practised (-1:
// none yet), and for each lesson whether it was passed.
int FurthestLesson(const std::vector<CourseLesson> &course, const std::vector<HistoryRecord> &records);
std::vector<bool> LessonsPassed(const std::vector<CourseLesson> &course, const std::vector<HistoryRecord> &records,
                                const CourseGoal &goal);

// The lesson to work on next: the first not passed (the course's size
// when every lesson is).
size_t NextLesson(const std::vector<bool> &passed);
