// Small text helpers of the class report: German numbers, name order and
// dates (reading the trainer's text files is in lines.h).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "lines.h"

// value with the given number of decimals and decimal sign.
std::string Decimal(double value, int decimals, char sign);

// A sort key that orders names as a German dictionary does: case and the
// umlaut dots count only to break ties, "ß" goes as "ss", and numbers go by
// their value ("Kind 2" before "Kind 10").
std::string CollationKey(std::string_view name);

// The number of terminal columns that UTF-8 text takes (one a character).
size_t Columns(std::string_view s);

// "24.12.2026 21:45" for a stamp, "" for 0.
std::string ShowStamp(Stamp s);
// A date given as "TT.MM.JJJJ" or "JJJJ-MM-TT", as the stamp of its start;
// false when it is no valid date.
bool ParseDate(std::string_view s, Stamp &stamp);
