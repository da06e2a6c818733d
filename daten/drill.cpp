// Building a drill text from weak keys.
#include "drill.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "germankeys.h"

// The home key a drill pairs with c: its finger's, or for a home key
// itself the one of the neighbouring finger of the same hand.
unsigned char Partner(unsigned char c) {
    int finger = FingerOfLabel(KeyForChar(c).label);
    unsigned char home = HomeKey(finger);
    if (home == c) home = HomeKey(finger ^ 1);
    return home ? home : 'f';
}

// Groups joined by blanks as long as the line stays within the limit.
void AddGroups(std::vector<std::string> &lines, const std::vector<std::string> &groups) {
    std::string line;
    for (const std::string &g : groups) {
        if (!line.empty() && line.size() + 1 + g.size() > DRILL_LINE_MAX) {
            lines.push_back(line);
            line.clear();
        }
        if (g.size() > DRILL_LINE_MAX) continue;
        if (!line.empty()) line += ' ';
        line += g;
    }
    if (!line.empty()) lines.push_back(line);
}

std::string Group(unsigned char a, unsigned char b, unsigned char c) {
    return std::string{static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
}

namespace {

bool Typeable(const std::string &word) {
    return std::all_of(word.begin(), word.end(),
                       [](char c) { return KeyForChar(static_cast<unsigned char>(c)).label != 0; });
}

} // namespace

bool Letter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == 0x84 || c == 0x94 || c == 0x81 || c == 0x8E ||
           c == 0x99 || c == 0x9A || c == 0xE1;
}

namespace {

// A word of a text rather than a drill group, a number or an address: two
// letters or more, hyphens between them, a sign of punctuation after them.
bool RealWord(const std::string &w) {
    size_t n = w.size();
    if (n > 0 && strchr(",.;:!?", w[n - 1])) --n;
    if (n < 2 || !Letter(static_cast<unsigned char>(w[0])) || !Letter(static_cast<unsigned char>(w[n - 1])))
        return false;
    for (size_t k = 0; k < n; ++k)
        if (!Letter(static_cast<unsigned char>(w[k])) && w[k] != '-') return false;
    return true;
}

int Hits(const std::string &word, const std::vector<unsigned char> &keys) {
    int n = 0;
    for (char ch : word) n += std::count(keys.begin(), keys.end(), static_cast<unsigned char>(ch)) > 0;
    return n;
}

} // namespace

std::vector<std::string> TypeableWords(const std::string &line) {
    std::vector<std::string> out;
    std::string word;
    for (size_t k = 0; k <= line.size(); ++k) {
        unsigned char c = k < line.size() ? static_cast<unsigned char>(line[k]) : ' ';
        if (c == ' ') {
            if (!word.empty() && Typeable(word)) out.push_back(word);
            word.clear();
            continue;
        }
        word += static_cast<char>(c);
    }
    return out;
}

std::vector<std::string> PairGroups(unsigned char c) {
    unsigned char h = Partner(c);
    std::vector<std::string> groups;
    for (int k = 0; k < 4; ++k) groups.push_back(Group(h, c, h));
    for (int k = 0; k < 4; ++k) groups.push_back(Group(c, h, c));
    return groups;
}

Drill MakeDrill(const std::vector<unsigned char> &keys, const std::vector<std::string> &words) {
    Drill d{{}, -1};
    std::vector<std::string> mixed;
    for (unsigned char c : keys) {
        unsigned char h = Partner(c);
        std::vector<std::string> groups = PairGroups(c);
        groups.push_back(Group(h, c, c) + static_cast<char>(h));
        AddGroups(d.lines, groups);
        mixed.push_back(Group(h, c, h));
    }
    AddGroups(d.lines, mixed);

    // The words richest in weak keys first, each once.
    std::set<std::string> seen;
    std::vector<std::string> chosen;
    for (const std::string &w : words)
        if (Hits(w, keys) > 0 && w.size() <= DRILL_LINE_MAX && RealWord(w) && seen.insert(w).second)
            chosen.push_back(w);
    std::stable_sort(chosen.begin(), chosen.end(),
                     [&](const std::string &a, const std::string &b) { return Hits(a, keys) > Hits(b, keys); });
    if (chosen.size() > 48) chosen.resize(48);
    if (!chosen.empty()) {
        d.ersteText = static_cast<int>(d.lines.size());
        AddGroups(d.lines, chosen);
    }
    return d;
}
