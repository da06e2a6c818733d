/*
 * Sums the counts of each character over history records and ranks the characters that need
 * practice most. KeyRates feeds the chosen records to a KeyRateSum, whose Rates hands out the sums
 * with the error rate filled in. Both rankings work on such a list and rely on that rate; the one
 * by speed and errors falls back on the one by errors when no times are there.
 */
#include "keyrates.h"

#include <algorithm>
#include <map>

double KeySpeed(const KeyRate &r) {
    // 50 strokes in 20000 ms give 50 * 60000 / 20000 = 150 per minute.
    return r.ms > 0 ? static_cast<double>(r.timedSoll) * 60000.0 / static_cast<double>(r.ms) : 0.0;
}

std::vector<KeyRate> KeyRates(const std::vector<HistoryRecord> &records, size_t n) {
    // The size is compared before the subtraction, which would wrap around in size_t if n were
    // larger.
    size_t first = n && records.size() > n ? records.size() - n : 0;
    KeyRateSum sum;
    for (size_t k = first; k < records.size(); ++k) sum.Add(records[k]);
    return sum.Rates();
}

void KeyRateSum::Add(const HistoryRecord &record) {
    for (const CharCount &c : record.zeichen) {
        KeyRate &r = sum_.try_emplace(c.ch, KeyRate{c.ch, 0, 0, 0.0, 0, 0}).first->second;
        r.soll += c.soll;
        r.falsch += c.falsch;
        // Strokes without times stay out of timedSoll. Counted there, they would add strokes but
        // no milliseconds and make the key look faster than it is.
        if (record.timed) {
            r.timedSoll += c.soll;
            r.ms += c.ms;
        }
    }
}

std::vector<KeyRate> KeyRateSum::Rates() const {
    std::vector<KeyRate> out;
    out.reserve(sum_.size());
    for (const auto &[ch, sum] : sum_) {
        KeyRate r = sum;
        // The rate is worked out on the copy from the final sums; in sum_ it stays 0, so Add may
        // go on after a call of Rates.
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
        // No two entries of KeyRates share a character, so this last comparison leaves no tie and
        // the order is the same on each run.
        return a.ch < b.ch;
    });
    if (out.size() > n) out.resize(n);
    return out;
}

namespace {

// The place of each key in an order by a figure, worst first; equal
// figures share the better place, so that a tie weighs nothing.
template <class Figure>
std::map<char32_t, size_t> Places(std::vector<KeyRate> keys, Figure worse) {
    std::stable_sort(keys.begin(), keys.end(), worse);
    std::map<char32_t, size_t> place;
    for (size_t k = 0; k < keys.size(); ++k)
        place[keys[k].ch] = k > 0 && !worse(keys[k - 1], keys[k]) ? place[keys[k - 1].ch] : k;
    return place;
}

// A key without times counts as the fastest: nothing says it is slow.
double Slowness(const KeyRate &r) {
    double speed = KeySpeed(r);
    return speed > 0 ? 1.0 / speed : 0.0;
}

} // namespace

std::vector<KeyRate> WeakestKeysBySpeedAndErrors(const std::vector<KeyRate> &rates, size_t n, long minSoll,
                                                  bool skipBlank) {
    std::vector<KeyRate> keys;
    for (const KeyRate &r : rates)
        if (r.soll >= minSoll && !(skipBlank && r.ch == U' ')) keys.push_back(r);
    // Keys without a mistake are still in the list at this point, since a slow key may be weak
    // without any. The fallback starts again from rates and leaves them out.
    if (std::none_of(keys.begin(), keys.end(), [](const KeyRate &r) { return r.ms > 0; }))
        return WeakestKeys(rates, n, minSoll, skipBlank);
    auto byErrors = Places(keys, [](const KeyRate &a, const KeyRate &b) { return a.rate > b.rate; });
    auto bySpeed = Places(keys, [](const KeyRate &a, const KeyRate &b) { return Slowness(a) > Slowness(b); });
    std::sort(keys.begin(), keys.end(), [&](const KeyRate &a, const KeyRate &b) {
        // Place 0 by errors and 3 by speed make 3, which loses to a key in place 1 of both with 2.
        size_t sa = byErrors[a.ch] + bySpeed[a.ch], sb = byErrors[b.ch] + bySpeed[b.ch];
        if (sa != sb) return sa < sb;
        if (a.rate != b.rate) return a.rate > b.rate;
        if (Slowness(a) != Slowness(b)) return Slowness(a) > Slowness(b);
        return a.ch < b.ch;
    });
    if (keys.size() > n) keys.resize(n);
    return keys;
}
