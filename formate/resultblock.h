// Result files as the trainer saves them: blocks of figures and settings,
// each with a check number, followed by the typed lines. The trainer
// writes the block's lines and the class report reads them from the one
// table of line layouts in resultblock.cpp, so that a line added there (a
// signature, say) is written and read alike.
#pragma once
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "lines.h"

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
    std::string name;    // the learner (UTF-8), "" when the file names none
    Stamp saved = 0;     // when the block was saved (its save's time)
    int stored = 0;      // the check number written in the block
    int anschlaege = 0, fehler = 0, sekunden = 0, apmin = 0;
    int lauf = 0; // running-text speed, 0 for the copy exercise
    std::string text; // UTF-8
    int ab = 0, block = 0, korr = 0, min10 = 0, fehlerMax = 0;
    int zeLeertaste = 0, wiederholungen = 0;
    int tastenfeld = 0; // 0 "Aus", 1 "Ein", 2 "Alles"
    std::vector<std::string> typed;
    std::string login;   // "Konto:" of a class store's save, "" before
    int signature = 0;   // 1 verified, -1 failed (or unverifiable in a store), 0 none
};

// The lines of b before its typed lines, in code page 437, each ended with
// a line feed: the name line first when the block is current and names a
// learner, the header dated now for a current block. The check number is
// worked out from the figures; b.stored is not used.
std::vector<std::string> BlockLines(const ResultBlock &b, const struct tm &now);

struct ResultFile {
    std::vector<ResultBlock> blocks;
    std::vector<Problem> problems;
};

// What the signature of a save in a class store covers: what it wrote
// from its login's line on, without carriage returns.
std::string SignedPart(std::string_view written);
// The line that ends such a save, in code page 437 with its line end.
std::string SignatureLine(const std::string &signature);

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
