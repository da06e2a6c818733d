// The learner's progress: the history written after every evaluation, the
// menu " Fortschritt " with its views, and the key hint of the copy
// exercise. Nothing here changes what the original screens and files hold.
#pragma once
#include <string>


// Appends " Fortschritt " after the menus built so far.
void SetUpProgressMenu();
// Opens the menu bar with " Fortschritt " pulled down (F7); 1 when the
// program is to end.
int ProgressMenuKey();

// The three views of the menu (progressviews.cpp): the learner's last
// exercises with a chart, the keyboard as a heat map of error rates, and
// an exercise made from the weakest keys, loaded as the current text.
void ShowVerlauf();
void ShowTastenstatistik();
void MakeWeakKeyExercise();

// Appends the exercise just evaluated to the history of the result
// directory. The result itself stays in AktBew and can be saved as before;
// a failure is kept for TellHistoryProblem, so that the screens of the
// exercise stay as they are.
void RecordHistory(int lauf);
// Tells the learner once a run that the history could not be written.
void TellHistoryProblem();

// The path of the history file beside the result file in force.
std::string HistoryPath();

// Highlights the key (and Shift) that types c on the keyboard picture
// while the copy exercise waits for it; c 0 takes the highlight away.
void ShowKeyHint(int c);

// Puts the state of this module back to its initial values (tests).
void ResetProgress();

// The keyboard picture's cells a view paints (keyboard.cpp). PaintKey
// draws a cap's label cell (or the whole cap) in the given colours and is
// false when the picture has no such cap; RestoreKey gives the label cell
// its own colours back; PaintShift marks the Shift cap or clears it;
// KeyHintColours gives the colours that mark a cap (0: the Shift cap) as
// the next key. DrawPicture draws the plain picture; KeyCapAt gives the
// screen position of a cap's first cell (false for a label that is no
// cap).
void DrawPicture();
bool KeyCapAt(char label, int &x, int &y);
bool PaintKey(char label, int fg, int bg, bool wholeCap);
void RestoreKey(char label);
void PaintShift(bool on, int fg, int bg);
void KeyHintColours(char label, int &fg, int &bg);
