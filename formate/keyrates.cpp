#include "keyrates.h"

#include <algorithm>
#include <map>

std::vector<KeyRate> KeyRates(const std::vector<HistoryRecord> &records, size_t n) {
    size_t first = n && records.size() > n ? records.size() - n : 0;
    std::map<char32_t, KeyRate> sum;
    for (size_t k = first; k < records.size(); ++k)
        for (const CharCount &c : records[k].zeichen) {
            KeyRate &r = sum.try_emplace(c.ch, KeyRate{c.ch, 0, 0, 0.0}).first->second;
            r.soll += c.soll;
            r.falsch += c.falsch;
        }
    std::vector<KeyRate> out;
    out.reserve(sum.size());
    for (auto &[ch, r] : sum) {
        r.rate = r.soll > 0 ? static_cast<double>(r.falsch) / static_cast<double>(r.soll) : 0.0;
        out.push_back(r);
    }
    return out;
}

std::vector<KeyRate> WeakestKeys(const std::vector<KeyRate> &rates, size_t n, long minSoll, bool skipBlank) {
    std::vector<KeyRate> out;
    for (const KeyRate &r : rates)
        if (r.soll >= minSoll && r.falsch > 0 && !(skipBlank && r.ch == U' ')) out.push_back(r);
    std::sort(out.begin(), out.end(), [](const KeyRate &a, const KeyRate &b) {
        if (a.rate != b.rate) return a.rate > b.rate;
        if (a.falsch != b.falsch) return a.falsch > b.falsch;
        return a.ch < b.ch;
    });
    if (out.size() > n) out.resize(n);
    return out;
}
