// Figures drawn from a learner's history: the best speed per text (the
// error rates per character come from keyrates.h).
#pragma once
#include <string>
#include <vector>

#include "keyrates.h"

struct TextBest {
    std::string text;
    int perMinute;  // whole A/min, as the evaluation shows them
};

// The highest keystrokes per minute reached in each text, by text name.
std::vector<TextBest> BestPerText(const std::vector<HistoryRecord> &records);
