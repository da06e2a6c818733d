// Statistics over history records.
#include "keystats.h"

#include <algorithm>
#include <map>

#include "figures.h"

// Keeps the highest whole keystrokes-per-minute figure of each text in a map, so the result has
// one entry per text, sorted by name, and is empty without records.
std::vector<TextBest> BestPerText(const std::vector<HistoryRecord> &records) {
    std::map<std::string, int> best;
    for (const HistoryRecord &r : records) {
        int v = WholePerMinute(r.anschlaege, r.sekunden);
        auto [it, added] = best.try_emplace(r.text, v);
        if (!added) it->second = std::max(it->second, v);
    }
    std::vector<TextBest> out;
    for (const auto &[text, v] : best) out.push_back({text, v});
    return out;
}
