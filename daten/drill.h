// Exercises made for a learner's weak keys.
#pragma once
#include <set>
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

// The drill for a learner with a place in the course (coursedrill.cpp):
// only the keys and words the lessons up to there have taught (taught
// holds their characters), the words without the punctuation around them
// and in the case a text writes them, short and frequent words first, one
// of a family ("rufe", "rufen", "Rufe"), and syllables of each letter key
// with the taught letters of the other kind.
Drill MakeCourseDrill(const std::vector<unsigned char> &keys, const std::vector<std::string> &words,
                      const std::set<unsigned char> &taught);

// The pieces both drills are made of (drill.cpp): the home key a drill
// pairs with c, groups joined into lines within the limit, three keys as
// a group, the groups of c with its home key ("ded ... ede"), and whether
// c is a letter of a German word.
unsigned char Partner(unsigned char c);
void AddGroups(std::vector<std::string> &lines, const std::vector<std::string> &groups);
std::string Group(unsigned char a, unsigned char b, unsigned char c);
std::vector<std::string> PairGroups(unsigned char c);
bool Letter(unsigned char c);
