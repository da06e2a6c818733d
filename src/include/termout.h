// The terminal's output: the virtual screen drawn with the terminal's own
// terminfo strings, only the cells that changed, each update in one write
// when the terminal takes it. Part of the terminal backend; terminfo must
// be set up before the start.
#pragma once
#include "cells.h"

// Reads the terminal's capabilities and how the locale encodes each glyph,
// or UTF-8 when utf8 says the terminal takes it whatever the locale; the
// output goes to fd.
void TermOutStart(int fd, bool utf8);

// The terminal turned out to take UTF-8: glyphs from now on in UTF-8, and
// every cell drawn again.
void TermOutUtf8();

// The terminal's size, for its last column and its bottom-right cell.
void TermOutSize(int cols, int lines);

// What the terminal shows is unknown (start, resize, back from a child):
// the next drawing clears it and draws every cell.
void TermOutInvalidate();

// Draws the cells that differ from what the terminal shows and puts the
// cursor at (x, y), 1-based; hidden when cursorVisible is false. A
// terminal that falls far behind gets every cell drawn instead of the
// updates it has not begun on.
void TermOutDraw(const Cell *cells, int x, int y, bool cursorVisible);

// Offers the terminal the output it has not yet taken, without waiting.
// True while some is left.
bool TermOutCatchUp();

// Clears the terminal and shows code page 437 text at the top left, lines
// parted by '\n', with the cursor hidden.
void TermOutNotice(const char *text);

// Plain attributes, the normal character set and a visible cursor, sent at
// once: the state in which the terminal is handed back.
void TermOutPlain();
