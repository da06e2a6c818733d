// Result files as the trainer saves them: blocks of figures and settings,
// each with a check number, followed by the typed lines.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "text.h"

// A place in a file that could not be read, and why.
struct Problem {
    std::string file;
    int line = 0;
    std::string message;
};

struct ResultBlock {
    std::string file;
    int line = 0;        // the line of "Aktueller Text" or "Letzter Text"
    bool current = true; // "Aktueller Text" (dated) or "Letzter Text"
    std::string name;    // the learner, "" when the file names none
    Stamp saved = 0;     // when the block was saved (its save's time)
    int stored = 0;      // the check number written in the block
    int anschlaege = 0, fehler = 0, sekunden = 0, apmin = 0;
    int lauf = 0; // running-text speed, 0 for the copy exercise
    std::string text;
    int ab = 0, block = 0, korr = 0, min10 = 0, fehlerMax = 0;
    std::vector<std::string> typed;
    std::string login;   // "Konto:" of a class store's save, "" before
    int signature = 0;   // 1 verified, -1 failed (or unverifiable in a store), 0 none
};

struct ResultFile {
    std::vector<ResultBlock> blocks;
    std::vector<Problem> problems;
};

// True when data holds at least one result block header.
bool LooksLikeResults(std::string_view data);

struct SignatureKey;

// Reads every block of a result file; the blocks it cannot read become
// problems with their line. With the key of the class store the file lies
// in, the signature of each save is verified, and its login must be the
// one whose directory holds the file.
ResultFile ParseResults(std::string_view data, const std::string &file, const SignatureKey *key = nullptr,
                        const std::string &storeLogin = "");

// True when the figures of b give its check number and its keystrokes per
// minute. A running-text block does not show four of the settings that the
// number covers; any setting that gives the number is taken.
bool CheckMatches(const ResultBlock &b);

// The placeholder block saved as the previous result before there was one.
bool IsEmptyRecord(const ResultBlock &b);
