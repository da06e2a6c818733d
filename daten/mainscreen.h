// The main screen: the typed line, the learner's name, the bottom row and
// the status row.
#pragma once

// The modes of the bottom row: none drawn, only the names, or the names
// with the hint of the menu or of the running exercise.
enum BottomRow { BOTTOM_NONE = 0, BOTTOM_PLAIN = 1, BOTTOM_MENU = 2, BOTTOM_EXERCISE = 3 };
// Draws the whole main screen, with the bottom row in mode (BottomRow).
void Redraw(int mode);
// Draws the bottom row in mode (BottomRow): the hint, the text's name and
// the learner's name.
void ShowName(int mode);
// Draws the input row with EinZeile.
void ShowEinZeile();
// The same for a typed line as it stood when a key was taken.
void ShowTypedLine(const char *line);
// Draws the ruler of column marks under the input row.
void ShowPositionMarks();
// Draws row 1 of a running exercise: the hint and the counters, t the
// seconds so far.
void ShowTextStatus(int t);
// Asks for the learner's name (at least 5 characters) into UserName and
// shows it; returns its length.
int GetName();
