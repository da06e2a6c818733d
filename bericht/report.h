// The class report: the exercises of every learner from result files and
// histories, each exercise once, with its check, and the figures of the
// overview.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "figures.h"
#include "history.h"
#include "courseplan.h"
#include "keyrates.h"
#include "resultblock.h"

enum class Check : unsigned char {
    Ok,        // the block's check number fits its figures
    Changed,   // it does not: the block was edited ("verändert")
    Unchecked, // known from a history only, which has no check number
    Confirmed, // signed in a class store, and the signature verifies ("bestätigt")
};

// The texts of a report (names, logins, exercise texts, file names), each
// kept once and named by its number; "" is 0.
class Strings {
public:
    Strings() { Of(""); }
    uint32_t Of(const std::string &s);
    const std::string &operator[](uint32_t id) const { return all_[id]; }
    size_t size() const { return all_.size(); }

private:
    std::vector<std::string> all_;
    std::unordered_map<std::string, uint32_t> ids_;
};

struct Exercise {
    Stamp zeit = 0;
    int anschlaege = 0, fehler = 0, sekunden = 0;
    uint32_t text = 0; // in the report's strings
    uint32_t file = 0; // the source, in the report's strings: the file of the result block or history record
    int line = 0;      // and its line there
    int order = 0;     // tie-break for exercises of the same time: reading order
    Check check = Check::Unchecked;
    bool lauftext = false;
};

// Keystrokes per minute as the trainer's evaluation shows them.
int PerMinute(const Exercise &e);

struct Learner {
    std::string name;
    std::vector<Exercise> exercises; // in the order they were written
    std::string login;               // the account, in a class store: the learner's identity
    std::vector<KeyRate> weakKeys{}; // the learner's weakest keys by errors and speed, weakest first
};

struct Summary {
    int count = 0; // exercises whose figures count (all but the changed ones)
    int last = 0, best = 0;
    double errorPercent = 0;
    std::optional<int> trend; // A/min: mean of the last exercises against the ones before
    int changed = 0;          // blocks that failed their check
    int confirmed = 0;        // exercises whose signature verifies
    long seconds = 0;         // the time typed in all of them
    int netPerMinute = 0;     // net keystrokes per minute over all of them
};

Summary Summarize(const Learner &l);

struct Filter {
    std::string text; // only this exercise text ("" all), compared without case
    Stamp seit = 0;   // only exercises from this time on
};

struct ClassReport {
    Strings strings;               // the texts the exercises name
    std::vector<Learner> learners; // sorted by name
    std::vector<KeyRate> weakKeys; // the class's weakest keys, weakest first
    std::vector<CourseLesson> course{}; // the course the learners follow (--kurs); empty: none

    const std::string &Text(const Exercise &e) const { return strings[e.text]; }
    // "file:line" of the result block or history record.
    std::string Source(const Exercise &e) const { return strings[e.file] + ":" + std::to_string(e.line); }
};

// Where a learner stands in the course: the furthest lesson practised
// (-1: none) and how many lessons were passed, by the learner's exercises
// whose figures count.
struct CoursePlace {
    int furthest = -1;
    int passed = 0;
};
CoursePlace PlaceOf(const ClassReport &r, const Learner &l);

// The report of the blocks and records read, handed over as they are read:
// it keeps of each only what the report needs (numbers, its texts once),
// not the block's typed lines or the record's keys. Exercises saved more
// than once (a result saved twice, or again as the previous result) count
// once; a history record and a result block of the same exercise are one
// exercise.
class ReportBuilder {
public:
    explicit ReportBuilder(Filter filter) : filter_(std::move(filter)) {}
    // Each block read, in reading order.
    void Block(const ResultBlock &b);
    size_t Blocks() const { return blocks_.size(); }
    // The blocks from the from-th on carry a save's signature outcome.
    void Sign(size_t from, int outcome);
    // Each history record read, in reading order, with its file.
    void Record(const HistoryRecord &r, const std::string &file);
    // The report; the builder is spent then.
    ClassReport Finish();
    // Every block and record read whose check or signature fails, as
    // "file:line: what", in reading order; made by Finish.
    const std::vector<std::string> &Edited() const { return edited_; }

private:
    // A learner's name and login as read, and the identity they give.
    struct Identity {
        uint32_t name, login, who;
    };
    // What the report keeps of a block or record: its numbers and the
    // numbers of its texts.
    struct Facts {
        Stamp zeit; // when a block was saved, or a record's exercise written
        uint32_t file, identity, text;
        int line, anschlaege, fehler, sekunden;
        signed char signature;
        bool lauftext : 1, current : 1, fits : 1, empty : 1; // the last three of blocks only
    };
    struct Saved {
        Facts facts;
        TypedHash typed;
        int stored, lauf;
    };
    Facts FactsOf(const std::string &file, const std::string &name, const std::string &login,
                  const std::string &text, int line, int anschlaege, int fehler, int sekunden, int signature);

    Filter filter_;
    ClassReport report_;
    std::vector<Identity> identities_;
    std::unordered_map<uint64_t, uint32_t> identityOf_; // by name and login
    std::vector<Saved> blocks_;
    std::vector<Facts> records_;
    std::unordered_map<uint32_t, KeyRateSum> keysOf_; // the counted records' keys, by learner
    KeyRateSum keys_;                                 // and of the class
    std::vector<std::string> edited_;
};

// The report of parsed files' contents, as ReportBuilder makes it.
ClassReport BuildReport(const std::vector<ResultFile> &results, const std::vector<HistoryFile> &histories,
                        const Filter &filter);

// How many keys the weakest-key list holds, and how often a key must have
// been typed to be judged.
constexpr size_t WeakKeyCount = 10;
constexpr size_t LearnerWeakKeys = 3;
constexpr long WeakKeyMinimum = 10;

// How a key is named in the report: the character, or its name for the blank.
std::string KeyName(char32_t code);
