// Result files as the trainer saves them: blocks of figures and settings,
// each with a check number, followed by the typed lines. The trainer
// writes the block's lines and the class report reads them from the one
// table of line layouts in resultblock.cpp, so that a line added there (a
// signature, say) is written and read alike.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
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

// A hash of a block's typed lines, so that a reader need not keep them;
// keyed afresh in each process, so that no file can be made to match
// another one's.
using TypedHash = uint64_t;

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
    std::vector<std::string> typed;  // kept only by ParseResults
    int typedLines = 0;
    TypedHash typedHash = 0;         // of the typed lines: what tells two saves of an exercise apart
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

// What only the whole of a result file tells, learnt from its contents in
// pieces (split anywhere) before its blocks are read: whether it is one,
// its encoding, and its first bytes, which tell a history.
class ResultSurvey {
public:
    ResultSurvey() = default;
    ResultSurvey(const ResultSurvey &) = delete;
    ResultSurvey &operator=(const ResultSurvey &) = delete;
    void Feed(std::string_view piece);
    void Finish() { lines_.Finish(); }
    bool Results() const { return header_; } // a result block header in it
    bool Utf8() const { return utf8_.Utf8(); }
    bool Latin1() const { return latin1_; }  // the trainer's own word in Latin-1
    bool Empty() const { return start_.empty(); }
    std::string_view Start() const { return start_; }

private:
    void Line(std::string_view line);

    std::string start_;
    bool header_ = false, latin1_ = false;
    Utf8Survey utf8_;
    LineSplitter lines_{[this](std::string_view line, bool) { Line(line); }};
};

// Where a result reader hands what it reads, in file order: each block,
// that the blocks of the file from the first-th on carry a save's
// signature outcome (see ResultBlock::signature), and each problem.
struct ResultSink {
    std::function<void(ResultBlock &&)> block;
    std::function<void(size_t first, int outcome)> sign;
    std::function<void(Problem &&)> problem;
};

// Reads the blocks of a result file from its contents in pieces, split
// anywhere, after a survey of all of it; only the block being read is
// kept. With the key of the class store the file lies in, the signature of
// each save is verified, and its login must be the one whose directory
// holds the file. keepTyped keeps each block's typed lines.
class ResultReader {
public:
    ResultReader(const ResultSurvey &survey, std::string file, const SignatureKey *key, std::string storeLogin,
                 ResultSink sink, bool keepTyped = false);
    ResultReader(const ResultReader &) = delete;
    ResultReader &operator=(const ResultReader &) = delete;
    void Feed(std::string_view piece) { lines_.Feed(piece); }
    void Finish();

private:
    enum class Mode { Outside, Block, Typed, Skip };
    void Line(const std::string &text, const std::string &bytes);
    void Process(const std::string &text, int number);
    void Outside(const std::string &text, int number);
    void TryBlock(bool end);
    void Emit();

    bool keepTyped_;
    std::string file_, storeLogin_;
    const SignatureKey *key_;
    ResultSink sink_;
    int number_ = 0;
    Mode mode_ = Mode::Outside;
    std::vector<std::string> pending_; // the lines of the block being read
    int firstLine_ = 0;                // the number of its first
    ResultBlock current_;              // the block whose typed lines are read
    std::string typedText_;            // its typed lines, until they are hashed
    std::string name_, login_, signedText_;
    Stamp saved_ = 0;
    bool stray_ = false;
    size_t blocks_ = 0, signedBlocks_ = 0;
    DosLines dos_;
    LineSplitter lines_{[this](std::string_view line, bool whole) { dos_.Line(line, whole); }};
};

// Reads every block of a result file, typed lines kept; the blocks it
// cannot read become problems with their line. Key and login as for
// ResultReader.
ResultFile ParseResults(std::string_view data, const std::string &file, const SignatureKey *key = nullptr,
                        const std::string &storeLogin = "");

// True when the figures of b give its check number and its keystrokes per
// minute. A running-text block does not show four of the settings that the
// number covers; any setting that gives the number is taken.
bool CheckMatches(const ResultBlock &b);

// The placeholder block saved as the previous result before there was one.
bool IsEmptyRecord(const ResultBlock &b);
