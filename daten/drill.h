// Exercises made for a learner's weak keys.
#pragma once
#include <string>
#include <vector>

// The longest line a made exercise holds.
constexpr size_t DRILL_LINE_MAX = 70;

struct Drill {
    std::vector<std::string> lines;  // code page 437
    int ersteText;                   // index of the first text line; -1 when none
};

// Drill lines for each key in keys (code page 437 characters a German key
// types), each with the home key of its finger, then a line of all of
// them, then text lines of those words (of two letters or more, a sign of
// punctuation after them allowed) that hold at least one of the keys.
// Every line holds at most DRILL_LINE_MAX characters.
Drill MakeDrill(const std::vector<unsigned char> &keys, const std::vector<std::string> &words);

// The words of a code page 437 text line that a German keyboard can type,
// split at blanks.
std::vector<std::string> TypeableWords(const std::string &line);
