// Reading the trainer's DOS text files: their lines as UTF-8, matched
// against fixed line layouts, and the time stamps taken from them.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Splits contents that come in pieces, split anywhere, at line feeds; only
// the line being read is kept. Each line goes to take without its line
// feed (whole set), the last one at Finish when the contents do not end
// with a line feed (whole clear).
class LineSplitter {
public:
    using Take = std::function<void(std::string_view line, bool whole)>;
    explicit LineSplitter(Take take) : take_(std::move(take)) {}
    void Feed(std::string_view piece);
    void Finish();

private:
    Take take_;
    std::string partial_;
};

// Whether a DOS text file is UTF-8 rather than code page 437, told by all
// of its lines (as LineSplitter gives them) up to a Ctrl-Z, carriage
// returns left out: valid UTF-8 with a character beyond ASCII.
class Utf8Survey {
public:
    void Line(std::string_view line);
    bool Utf8() const { return valid_ && wide_; }

private:
    bool valid_ = true, wide_ = false, ended_ = false;
};

// The lines of a DOS text file from its lines as LineSplitter gives them,
// to take: up to a Ctrl-Z, which ends the file, carriage returns dropped;
// as UTF-8 (converted from code page 437 unless utf8) and as the file's
// bytes. A last line without line feed counts when it holds anything.
class DosLines {
public:
    using Take = std::function<void(const std::string &text, const std::string &bytes)>;
    DosLines(bool utf8, Take take) : utf8_(utf8), take_(std::move(take)) {}
    void Line(std::string_view line, bool whole);

private:
    bool utf8_, ended_ = false;
    Take take_;
};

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
