// The weak-key drill for a learner with a place in the course.
#include <algorithm>
#include <map>
#include <set>

#include "cp437.h"
#include "drill.h"

namespace {

// Letters of either kind in the order of their frequency in German text.
const std::string Vowels = "eaiuo\x84\x94\x81";
const std::string Consonants = "nrstdhlcgmbwfkzpvjyxq\xE1";

constexpr size_t PARTNERS = 5, WORDS_MAX = 48;

unsigned char Lower(unsigned char c) { return static_cast<unsigned char>(Cp437Lower(static_cast<char>(c))); }

std::string Lower(const std::string &w) {
    std::string out = w;
    for (char &c : out) c = Cp437Lower(c);
    return out;
}

bool Taught(const std::string &w, const std::set<unsigned char> &taught) {
    return std::all_of(w.begin(), w.end(), [&](char c) { return taught.count(static_cast<unsigned char>(c)) > 0; });
}

// Syllables of a letter key with the most frequent taught letters of the
// other kind, before and after it: "re er ra ar". A capital only begins a
// syllable, and ß only ends one.
std::vector<std::string> Syllables(unsigned char c, const std::set<unsigned char> &taught) {
    unsigned char lower = Lower(c);
    bool vowel = Vowels.find(static_cast<char>(lower)) != std::string::npos;
    std::vector<std::string> out;
    size_t partners = 0;
    for (char p : vowel ? Consonants : Vowels) {
        if (partners == PARTNERS) break;
        if (!taught.count(static_cast<unsigned char>(p))) continue;
        ++partners;
        std::string before{static_cast<char>(c), p}, after{p, static_cast<char>(c)};
        if (c != lower) out.push_back(before);
        else if (c == 0xE1) out.push_back(after);
        else {
            out.push_back(before);
            out.push_back(after);
        }
    }
    return out;
}

// The word without the signs before and after it; empty when what is left
// is no word of letters alone.
std::string Stripped(const std::string &w) {
    size_t from = 0, to = w.size();
    while (from < to && !Letter(static_cast<unsigned char>(w[from]))) ++from;
    while (to > from && !Letter(static_cast<unsigned char>(w[to - 1]))) --to;
    std::string core = w.substr(from, to - from);
    bool letters = std::all_of(core.begin(), core.end(), [](char c) { return Letter(static_cast<unsigned char>(c)); });
    return letters && core.size() >= 2 ? core : "";
}

// What the forms of one word have in common: lower case, an ending cut
// where enough of the word stays.
std::string Family(const std::string &w) {
    std::string l = Lower(w);
    for (const char *ending : {"en", "er", "es", "e", "n", "s"}) {
        std::string e = ending;
        if (l.size() >= e.size() + 3 && l.compare(l.size() - e.size(), e.size(), e) == 0)
            return l.substr(0, l.size() - e.size());
    }
    return l;
}

bool HasKey(const std::string &w, const std::vector<unsigned char> &keys) {
    return std::any_of(w.begin(), w.end(), [&](char c) {
        return std::find(keys.begin(), keys.end(), static_cast<unsigned char>(c)) != keys.end();
    });
}

} // namespace

Drill MakeCourseDrill(const std::vector<unsigned char> &keys, const std::vector<std::string> &words,
                      const std::set<unsigned char> &taught) {
    Drill d{{}, -1};
    std::vector<std::string> mixed;
    for (unsigned char c : keys) {
        AddGroups(d.lines, PairGroups(c));
        if (Letter(c)) {
            std::vector<std::string> syllables = Syllables(c, taught);
            std::vector<std::string> twice = syllables;
            twice.insert(twice.end(), syllables.begin(), syllables.end());
            AddGroups(d.lines, twice);
        }
        mixed.push_back(Group(Partner(c), c, Partner(c)));
    }
    AddGroups(d.lines, mixed);

    // How often each form occurs; of the forms of one spelling the most
    // frequent is the right case ("der" before "Der", "See" before "see").
    std::map<std::string, int> count;
    for (const std::string &w : words)
        if (std::string s = Stripped(w); !s.empty()) ++count[s];
    std::map<std::string, std::pair<std::string, int>> bySpelling;
    for (const auto &[form, n] : count) {
        auto [it, added] = bySpelling.try_emplace(Lower(form), form, n);
        if (!added && n > it->second.second) it->second = {form, n};
    }
    std::vector<std::pair<std::string, int>> chosen;
    for (const auto &[spelling, form] : bySpelling)
        if (Taught(form.first, taught) && HasKey(form.first, keys) && form.first.size() <= DRILL_LINE_MAX)
            chosen.push_back(form);
    // The most frequent words, one of each family, then the short ones
    // before the long.
    std::sort(chosen.begin(), chosen.end(), [](const auto &a, const auto &b) {
        if (a.second != b.second) return a.second > b.second;
        if (a.first.size() != b.first.size()) return a.first.size() < b.first.size();
        return a.first < b.first;
    });
    std::set<std::string> families;
    std::vector<std::string> text;
    for (const auto &[form, n] : chosen)
        if (text.size() < WORDS_MAX && families.insert(Family(form)).second) text.push_back(form);
    std::stable_sort(text.begin(), text.end(),
                     [](const std::string &a, const std::string &b) { return a.size() < b.size(); });
    if (!text.empty()) {
        d.ersteText = static_cast<int>(d.lines.size());
        AddGroups(d.lines, text);
    }
    return d;
}
