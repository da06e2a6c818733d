// The terminal's output: the virtual screen drawn with the terminal's own
// terminfo strings, only the cells that changed, each update in one write.
// Part of the terminal backend; terminfo must be set up before the start.
#pragma once
#include "cells.h"

// Reads the terminal's capabilities and how the locale encodes each glyph;
// the output goes to fd.
void TermOutStart(int fd);

// The terminal's size, for its last column and its bottom-right cell.
void TermOutSize(int cols, int lines);

// What the terminal shows is unknown (start, resize, back from a child):
// the next drawing clears it and draws every cell.
void TermOutInvalidate();

// Draws the cells that differ from what the terminal shows and puts the
// cursor at (x, y), 1-based; hidden when cursorVisible is false.
void TermOutDraw(const Cell *cells, int x, int y, bool cursorVisible);

// Clears the terminal and shows one line of code page 437 text at the top
// left with the cursor hidden.
void TermOutNotice(const char *text);

// Plain attributes, the normal character set and a visible cursor, sent at
// once: the state in which the terminal is handed back.
void TermOutPlain();
