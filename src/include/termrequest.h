// Control sequences the terminal backend sends besides its drawing, kept
// apart so that their bytes can be checked without a terminal.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Asks the terminal to make its window cols x rows characters (the window
// operation of xterm, which most emulators honour).
std::string WindowSizeRequest(int cols, int rows);

// Makes xterm send Alt+key as Escape and the key, keeping its own setting
// to be put back; terminals without the mode ignore both.
constexpr const char META_ESCAPE_ON[] = "\033[?1036s\033[?1036h";
constexpr const char META_ESCAPE_RESTORE[] = "\033[?1036r";

// Writes ä at the start of the cursor's row and asks where the cursor
// stands then: a terminal that takes UTF-8 answers column 2, one that
// takes each byte for a character column 3.
constexpr const char UTF8_PROBE[] = "\r\xC3\xA4\033[6n";

// The answer to a request of the cursor's position, ESC [ row ; col R, as
// found in bytes read from the terminal: where it begins, its length and
// its column; col is 0 when the bytes hold no answer.
struct CursorReport {
    size_t at = 0, len = 0;
    int col = 0;
};
CursorReport FindCursorReport(std::string_view bytes);
