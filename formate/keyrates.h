// The error rate of each character over history records and the ranking
// of the weakest keys, for the trainer's key statistics and drill and for
// the class report's list alike.
#pragma once
#include <cstddef>
#include <map>
#include <vector>

#include "historyrecord.h"

struct KeyRate {
    char32_t ch;
    long soll;
    long falsch;
    double rate;     // falsch / soll
    long timedSoll;  // the strokes of records that carry times
    long ms;         // the milliseconds those strokes took
};

// The character's speed in keystrokes per minute; 0 without times.
double KeySpeed(const KeyRate &r);

// The counts of the last n records (all when n is 0) summed per character,
// sorted by character.
std::vector<KeyRate> KeyRates(const std::vector<HistoryRecord> &records, size_t n);

// The same sums gathered record by record, so that the records need not
// be kept.
class KeyRateSum {
public:
    void Add(const HistoryRecord &r);
    // Sorted by character.
    std::vector<KeyRate> Rates() const;

private:
    std::map<char32_t, KeyRate> sum_;
};

// The n characters with the highest error rate among those typed at least
// minSoll times and mistyped at least once; ties go to the more frequent
// mistake, then to the lower character. The blank is left out when
// skipBlank is set (no drill teaches the thumb).
std::vector<KeyRate> WeakestKeys(const std::vector<KeyRate> &rates, size_t n, long minSoll, bool skipBlank);

// The n weakest characters by errors and speed together: among those
// typed at least minSoll times, each gets its place in the order of error
// rates and its place in the order of speeds (the slowest first), and the
// smaller sum of the two places is the weaker key; ties go to the higher
// error rate, then to the slower key. Without any times this is
// WeakestKeys.
std::vector<KeyRate> WeakestKeysBySpeedAndErrors(const std::vector<KeyRate> &rates, size_t n, long minSoll,
                                                  bool skipBlank);
