// The class report: the exercises of every learner from result files and
// histories, each exercise once, with its check, and the figures of the
// overview.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "figures.h"
#include "history.h"
#include "courseplan.h"
#include "keyrates.h"
#include "resultblock.h"

enum class Check {
    Ok,        // the block's check number fits its figures
    Changed,   // it does not: the block was edited ("verändert")
    Unchecked, // known from a history only, which has no check number
    Confirmed, // signed in a class store, and the signature verifies ("bestätigt")
};

struct Exercise {
    std::string name, text;
    std::string login; // the account, in a class store
    Stamp zeit = 0;
    bool lauftext = false;
    int anschlaege = 0, fehler = 0, sekunden = 0;
    Check check = Check::Unchecked;
    std::string source; // "file:line" of the result block, or of the history record
    int order = 0;      // tie-break for exercises of the same time: reading order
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
    std::vector<Learner> learners; // sorted by name
    std::vector<KeyRate> weakKeys; // the class's weakest keys, weakest first
    std::vector<CourseLesson> course{}; // the course the learners follow (--kurs); empty: none
};

// Where a learner stands in the course: the furthest lesson practised
// (-1: none) and how many lessons were passed, by the learner's exercises
// whose figures count.
struct CoursePlace {
    int furthest = -1;
    int passed = 0;
};
CoursePlace PlaceOf(const Learner &l, const std::vector<CourseLesson> &course);

// The report of the given files' contents. Exercises saved more than once
// (a result saved twice, or again as the previous result) count once; a
// history record and a result block of the same exercise are one exercise.
ClassReport BuildReport(const std::vector<ResultFile> &results, const std::vector<HistoryFile> &histories,
                        const Filter &filter);

// How many keys the weakest-key list holds, and how often a key must have
// been typed to be judged.
constexpr size_t WeakKeyCount = 10;
constexpr size_t LearnerWeakKeys = 3;
constexpr long WeakKeyMinimum = 10;

// How a key is named in the report: the character, or its name for the blank.
std::string KeyName(char32_t code);
