#include "configmerge.h"

#include "cp437.h"

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The line split into what comes before its value, the value and the rest:
// its leading blanks and key with the blanks after them, then the token the
// reader takes as the value.
struct KeyLine {
    std::string_view key, head, value, rest;
};

bool SplitKeyLine(std::string_view line, KeyLine &k) {
    size_t at = 0;
    while (at < line.size() && Blank(line[at])) ++at;
    size_t key = at;
    while (at < line.size() && !Blank(line[at])) ++at;
    if (at == key || line[key] == '#') return false;
    k.key = line.substr(key, at - key);
    while (at < line.size() && Blank(line[at])) ++at;
    k.head = line.substr(0, at);
    size_t value = at;
    while (at < line.size() && !Blank(line[at])) ++at;
    k.value = line.substr(value, at - value);
    k.rest = line.substr(at);
    return true;
}

// "# gespeichert von Eva" and "# gespeichert von Ben" agree in their first
// two words, the comment mark and the word that says what the line holds.
bool SameKind(std::string_view a, std::string_view b) {
    size_t end = b.find(' ', 2);
    return a.substr(0, end) == b.substr(0, end);
}

const SavedKey *Changed(const std::vector<SavedKey> &changed, std::string_view key) {
    for (const SavedKey &k : changed)
        if (k.key == key) return &k;
    return nullptr;
}

} // namespace

std::string MergeConfig(std::string_view file, const std::vector<SavedKey> &changed,
                        const std::vector<std::string> &header) {
    file = file.substr(0, file.find('\x1A'));
    const bool utf8 = IsUtf8Text(file);
    auto text = [utf8](std::string_view s) { return utf8 ? std::string(s) : Cp437ToUtf8(s); };
    std::vector<std::string> lines;
    while (!file.empty()) {
        size_t end = file.find('\n');
        std::string_view line = file.substr(0, end);
        file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
    }
    std::vector<bool> written(changed.size(), false);
    std::string out;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string &line = lines[n];
        bool ownHeader = n > 0 && n < header.size() && lines[0] == header[0] && SameKind(line, header[n]);
        KeyLine k;
        const SavedKey *c = nullptr;
        if (ownHeader) out += Cp437ToUtf8(header[n]);
        else if (SplitKeyLine(line, k) && (c = Changed(changed, k.key))) {
            out += text(k.head) + Cp437ToUtf8(c->value) + text(k.rest);
            written[static_cast<size_t>(c - changed.data())] = true;
        } else out += text(line);
        out += '\n';
    }
    for (size_t i = 0; i < changed.size(); ++i)
        if (!written[i]) out += Cp437ToUtf8(changed[i].key + " " + changed[i].value) + "\n";
    return out;
}
