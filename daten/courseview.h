// The course on the screen: a lesson loaded from the course list runs as
// part of the course, ends after its last line and says after its
// evaluation whether the goal is reached. A text loaded any other way
// leaves the course and runs as it always has.
#pragma once

// The lessons with the learner's results, Enter loading one (" Fortschritt ").
void ShowCourse();

// True when the exercise of a course lesson has typed its last line.
bool CourseRunEnds(int line, int lines);

// The text was replaced: no lesson of the course runs now.
void LeaveCourse();

// After the evaluation of a course lesson (lauf 0: copied): the goal
// reached or not, and the next lesson one key away.
void CourseEvaluated(int lauf);

// Puts the state back (tests).
void ResetCourseView();
