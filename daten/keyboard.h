// The keyboard picture of the main screen and the cells of it that the
// key hint and the views paint.
#pragma once

// The keyboard picture in force: 0 none, 1 plain, 2 coloured by finger.
extern int Keyboard;

// Sets Keyboard from the settings and draws the picture it asks for;
// returns 0.
int DrawKB();
// Draws the caps of the keys in s in the current colours; returns 0.
int DrawKeys(const char *s);

// A key of the picture: the finger group that colours it (0 the left
// little finger ... 7 the right one; -1 for a key left white) and the
// offsets of its cap.
struct KeyInfo {
    int finger, x, y;
};
// False for a label the picture does not show.
bool PictureKey(char label, KeyInfo &key);

// PaintKey draws a cap's label cell (or the whole cap) in the given
// colours and is false when the picture has no such cap; RestoreKey gives
// the label cell its own colours back; PaintShift marks the Shift cap or
// clears it, and PaintLeftShift the cell left of the picture's bottom
// row, where the picture has no cap for the left Shift; PaintSpaceBar
// draws a space bar on row y (the one below the picture) under the caps
// where it would be; KeyHintColours gives the colours that mark a cap (0:
// the Shift cap) as the next key. DrawPicture draws the plain picture;
// KeyCapAt gives the screen position of a cap's first cell (false for a
// label that is no cap).
void DrawPicture();
bool KeyCapAt(char label, int &x, int &y);
bool PaintKey(char label, int fg, int bg, bool wholeCap);
void RestoreKey(char label);
void PaintShift(bool on, int fg, int bg);
void PaintLeftShift(bool on, int fg, int bg);
void PaintSpaceBar(int y, int fg, int bg);
void KeyHintColours(char label, int &fg, int &bg);
