// The learner's progress: the history written after every evaluation, the
// menu " Fortschritt " with its views, and the key hint of the copy
// exercise. Nothing here changes what the original screens and files hold.
#pragma once
#include <string>

// 0 when the teacher switched the history off (configuration key
// "verlauf aus").
extern int HistoryOn;
// The number of the menu " Fortschritt " in the menu bar; 0 before it is
// built.
extern int ProgressMenuNr;

// Appends " Fortschritt " after the menus built so far.
void SetUpProgressMenu();
// Carries out item it of the menu " Fortschritt ".
void ProgressCommand(int it);
// Opens the menu bar with " Fortschritt " pulled down (F7); 1 when the
// program is to end.
int ProgressMenuKey();

// The three views of the menu (progressviews.cpp): the learner's last
// exercises with a chart, the keyboard as a heat map of error rates, and
// an exercise made from the weakest keys, loaded as the current text.
void ShowVerlauf();
void ShowTastenstatistik();
void MakeWeakKeyExercise();

// What the views share (progressviews.cpp): the learner's records (a
// problem with the history told first), the learner as a view's heading
// names them (the login beside the name in the class store), a figure
// with one decimal and a decimal comma, and the colours and frame of a
// full-screen view below the menu bar.
struct History;
History LearnersHistory();
std::string Learner();
std::string Comma(double v);
void OpenView(const std::string &title);

// The course (courseview.cpp): the lessons with the learner's results,
// Enter loading one.
void ShowCourse();

// Appends the exercise just evaluated to the history of the result
// directory. The result itself stays in AktBew. A failure comes back as
// rows for the evaluation box, which says it at once with the system's
// reason, and is kept for TellHistoryProblem; "" when it was written.
std::string RecordHistory(int lauf);
// Tells the learner once a run, on opening a view, that the history could
// not be written.
void TellHistoryProblem();
// Tells the learner why the history cannot be read (the reason's error).
void TellHistoryUnreadable(int error);

// The path of the history file beside the result file in force.
std::string HistoryPath();

// Puts the state of this module back to its initial values (tests).
void ResetProgress();

// The keyboard picture's cells a view paints (keyboard.cpp). PaintKey
// draws a cap's label cell (or the whole cap) in the given colours and is
// false when the picture has no such cap; RestoreKey gives the label cell
// its own colours back; PaintShift marks the Shift cap or clears it, and
// PaintLeftShift the cell left of the picture's bottom row, where the
// picture has no cap for the left Shift; PaintSpaceBar draws a space bar
// on row y (the one below the picture) under the caps where it would be;
// KeyHintColours gives the colours that mark a cap (0: the Shift cap) as
// the next key. DrawPicture draws the plain picture; KeyCapAt gives the
// screen position of a cap's first cell (false for a label that is no
// cap).
void DrawPicture();
bool KeyCapAt(char label, int &x, int &y);
bool PaintKey(char label, int fg, int bg, bool wholeCap);
void RestoreKey(char label);
void PaintShift(bool on, int fg, int bg);
void PaintLeftShift(bool on, int fg, int bg);
void PaintSpaceBar(int y, int fg, int bg);
void KeyHintColours(char label, int &fg, int &bg);
