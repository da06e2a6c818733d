#include "lines.h"

#include <charconv>

#include "cp437.h"

std::vector<std::string> TextLines(std::string_view data) {
    size_t end = data.find('\x1A');
    if (end != std::string_view::npos) data = data.substr(0, end);
    std::string text;
    text.reserve(data.size());
    for (char c : data)
        if (c != '\r') text += c;
    if (!IsUtf8Text(text)) text = Cp437ToUtf8(text);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        lines.emplace_back(text, start, nl - start);
        start = nl + 1;
    }
    return lines;
}

namespace {

void SkipBlanks(std::string_view s, size_t &pos) {
    while (pos < s.size() && s[pos] == ' ') ++pos;
}

} // namespace

bool Scan(std::string_view line, std::string_view pattern, std::vector<std::string> &fields) {
    fields.clear();
    size_t pos = 0;
    for (size_t p = 0; p < pattern.size(); ++p) {
        if (pattern[p] != '%' || p + 1 == pattern.size()) {
            if (pos >= line.size() || line[pos] != pattern[p]) return false;
            ++pos;
            continue;
        }
        char kind = pattern[++p];
        size_t from = pos;
        if (kind == 's') {
            pos = line.size();
        } else {
            SkipBlanks(line, pos);
            from = pos;
            if (kind == 'd' && pos < line.size() && line[pos] == '-') ++pos;
            while (pos < line.size() && line[pos] != ' ' && (kind == 'w' || (line[pos] >= '0' && line[pos] <= '9')))
                ++pos;
            if (pos == from) return false;
        }
        fields.emplace_back(line.substr(from, pos - from));
    }
    return pos == line.size();
}

bool ToInt(std::string_view s, int &value) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

Stamp MakeStamp(int year, int month, int day, int hour, int minute, int second) {
    return ((((year * 100LL + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 + second;
}
