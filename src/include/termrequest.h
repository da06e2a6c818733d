// Control sequences the terminal backend sends besides its drawing, kept
// apart so that their bytes can be checked without a terminal.
#pragma once
#include <string>

// Asks the terminal to make its window cols x rows characters (the window
// operation of xterm, which most emulators honour).
std::string WindowSizeRequest(int cols, int rows);

// Makes xterm send Alt+key as Escape and the key, keeping its own setting
// to be put back; terminals without the mode ignore both.
constexpr const char META_ESCAPE_ON[] = "\033[?1036s\033[?1036h";
constexpr const char META_ESCAPE_RESTORE[] = "\033[?1036r";
