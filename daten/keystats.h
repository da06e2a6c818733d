// Figures drawn from a learner's history: error rates per character, the
// weakest keys and the best speed per text.
#pragma once
#include <string>
#include <vector>

#include "history.h"

struct KeyRate {
    char32_t ch;
    int soll;
    int falsch;
    double rate;  // falsch / soll
};

// The counts of the last n records (all when n is 0) summed per character,
// sorted by character.
std::vector<KeyRate> KeyRates(const std::vector<HistoryRecord> &records, size_t n);

// The n characters with the highest error rate among those typed at least
// minSoll times and mistyped at least once; ties go to the more frequent
// mistake, then to the lower character. The blank is left out when
// skipBlank is set (no drill teaches the thumb).
std::vector<KeyRate> WeakestKeys(const std::vector<KeyRate> &rates, size_t n, int minSoll, bool skipBlank);

struct TextBest {
    std::string text;
    double perMinute;
};

// The highest keystrokes per minute reached in each text, by text name.
std::vector<TextBest> BestPerText(const std::vector<HistoryRecord> &records);
