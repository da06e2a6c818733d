// Reading the trainer's DOS text files: their lines as UTF-8, matched
// against fixed line layouts, and the time stamps taken from them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// The lines of a DOS text file as UTF-8: carriage returns dropped, a Ctrl-Z
// ends the file, code page 437 unless the file is valid UTF-8.
std::vector<std::string> TextLines(std::string_view data);

// Matches line against pattern as a whole: "%d" is an integer after
// optional blanks, "%w" a word after optional blanks, "%s" the rest of the
// line; every other character stands for itself. The matched parts go to
// fields in order.
bool Scan(std::string_view line, std::string_view pattern, std::vector<std::string> &fields);

// The integer in s; false unless s is one whole integer that fits an int.
bool ToInt(std::string_view s, int &value);

// A date and time as the number YYYYMMDDhhmmss, which sorts like the time.
using Stamp = long long;
Stamp MakeStamp(int year, int month, int day, int hour, int minute, int second);
