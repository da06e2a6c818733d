// The exercise texts (texts.cpp) and the text window (textwindow.cpp).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Layout of the text window: its first column and row, its width, the
// rows above and below the current line, and the input row.
constexpr int SHOWATX = 5;
constexpr int SHOWATY = 14;
constexpr int SHOWLEN = 72;
constexpr int DELTALINES = 3;
constexpr int SHOWLINE = 22;

// The loaded text's lines (null before one is loaded), their number, the
// number of the first line to type (those above are a heading), and the
// current line.
extern char **TextZeile;
extern int Zeilen;
extern int ErsteText;
extern int AktZeile;
// The loaded text's name as shown.
extern char AktText[256];
// The loaded text's file name inside the program, raw bytes kept (AktText
// is the form shown); the history records it as the disk spells it.
extern char AktTextName[256];
// The exercise directory (with its separator, or empty for the current
// one).
extern char VMTDir[256];

// Lets the learner choose a text in the exercise directory and reads it;
// returns 1.
int LoadText();
// Reads the text fname in directory path as the current text, telling the
// learner why when it cannot; the text window shows the outcome.
void ReadTextFile(const char *path, const char *fname);
// Makes lines (code page 437, each fitting the window) the current text
// under the shown name; lines below ersteText are drill lines (-1: none).
void UseTextLines(const std::vector<std::string> &lines, int ersteText, const char *name);
// Reads a small text file (at most max bytes, up to a Ctrl-Z) as code page
// 437 without carriage returns, converting it when it is UTF-8; false when
// it cannot be opened.
bool ReadSmallText(const char *path, size_t max, std::string &text);
// Releases the loaded text; 1 when there was one, else 0.
int FreeText();
// Draws the text window around the current line.
void ShowText();
