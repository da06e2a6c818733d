// What comes from the class's files (names, texts, file names) is shown
// so that it cannot act as a command: on the teacher's terminal no control
// byte arrives, and in a spreadsheet no cell becomes a formula.
#pragma once
#include <string>
#include <string_view>

// s with every control character shown as a visible stand-in: C0 and DEL
// as their control pictures (ESC as "␛"), C1 characters and bytes that are
// no UTF-8 as their value in hexadecimal between angle quotes ("‹9B›").
// Line feeds stay where keepLines is set.
std::string Visible(std::string_view s, bool keepLines = false);

// A CSV cell that a spreadsheet would take as a formula ("=", "+", "-",
// "@", tab or carriage return first) with a single quote put in front.
std::string NoFormula(const std::string &cell);

// s cut to at most columns characters; a cut is marked with "…".
std::string CutTo(const std::string &s, size_t columns);
