// Small text helpers of the class report: reading the trainer's text files
// as UTF-8, matching fixed line layouts, German numbers and name order.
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

// value with the given number of decimals and decimal sign.
std::string Decimal(double value, int decimals, char sign);

// A sort key that orders names as a German dictionary does: case and the
// umlaut dots count only to break ties, "ß" goes as "ss".
std::string CollationKey(std::string_view name);

// The number of terminal columns that UTF-8 text takes (one a character).
size_t Columns(std::string_view s);

// A date and time as the number YYYYMMDDhhmmss, which sorts like the time.
using Stamp = long long;
Stamp MakeStamp(int year, int month, int day, int hour, int minute, int second);
// "24.12.2026 21:45" for a stamp, "" for 0.
std::string ShowStamp(Stamp s);
// A date given as "TT.MM.JJJJ" or "JJJJ-MM-TT", as the stamp of its start;
// false when it is no valid date.
bool ParseDate(std::string_view s, Stamp &stamp);
