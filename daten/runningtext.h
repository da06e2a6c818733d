// The running-text exercise and its ticker rows.
#pragma once

// Runs the running-text exercise on the loaded text until Escape or its
// end and evaluates it; returns 0.
int StartLaufschrift();
// Blanks the rows of the text window around the running line.
void ClearLauf();
// Draws the running line: n characters of text line line from position
// spaces on after beginningspace blanks, the next position to type
// (typeline, typepos) marked.
void ShowLauf(int line, int n, int spaces, int beginningspace, int typeline, int typepos);
