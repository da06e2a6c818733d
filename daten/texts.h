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

// The loaded text as one value; a reset is an assignment of LoadedText{}
// once FreeText released the lines.
struct LoadedText {
    // The lines (null before a text is loaded), their number, the number
    // of the first line to type (those above are a heading), and the
    // current line.
    char **TextZeile = nullptr;
    int Zeilen = 0;
    int ErsteText = 0;
    int AktZeile = 0;
    // The name as shown.
    char AktText[256] = "";
    // The file name inside the program, raw bytes kept (AktText is the
    // form shown); the history records it as the disk spells it.
    char AktTextName[256] = "";
};

// The text the exercises use.
extern LoadedText TheText;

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
