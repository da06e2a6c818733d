/*
 * Cuts text that arrives in pieces into lines and reads values out of single lines. LineSplitter
 * passes each line to its callback and needs Finish for a last one without a line feed. Utf8Survey
 * and DosLines take lines one by one and ignore what follows a Ctrl-Z; the first gathers whether
 * the bytes are UTF-8, the second hands on converted text.
 */
#include "lines.h"

#include <algorithm>
#include <charconv>

#include "cp437.h"

void LineSplitter::Feed(std::string_view piece) {
    for (size_t end; (end = piece.find('\n')) != std::string_view::npos; piece.remove_prefix(end + 1)) {
        if (partial_.empty()) {
            // A line that lies within one piece goes out without being copied. The view points
            // into piece, or into partial_ below, and holds only during the call.
            take_(piece.substr(0, end), true);
        } else {
            partial_.append(piece.substr(0, end));
            take_(partial_, true);
            partial_.clear();
        }
    }
    // The pieces "ab" and "c\nd" hand out "abc" here, and "d" waits for the next piece or for
    // Finish.
    partial_.append(piece);
}

void LineSplitter::Finish() {
    if (!partial_.empty()) take_(partial_, false);
    partial_.clear();
}

namespace {

// A line as its bytes: carriage returns dropped, cut at a Ctrl-Z (ended
// is set then).
std::string DosBytes(std::string_view line, bool &ended) {
    size_t end = line.find('\x1A');
    ended = end != std::string_view::npos;
    std::string out;
    out.reserve(line.size());
    for (char c : line.substr(0, end))
        if (c != '\r') out += c;
    return out;
}

} // namespace

void Utf8Survey::Line(std::string_view line) {
    if (ended_) return;
    std::string bytes = DosBytes(line, ended_);
    bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // A line feed is no part of a character: the file is valid when each
    // of its lines is.
    if (!ascii) {
        wide_ = true;
        valid_ = valid_ && IsUtf8Text(bytes);
    }
}

void DosLines::Line(std::string_view line, bool whole) {
    if (ended_) return;
    std::string bytes = DosBytes(line, ended_);
    // An empty line with its line feed is a line and goes on. Nothing before a Ctrl-Z, or nothing
    // left at the end of the data, is none.
    if ((ended_ || !whole) && bytes.empty()) return;
    take_(utf8_ ? bytes : Cp437ToUtf8(bytes), bytes);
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
        // A "%" at the very end of the pattern has no kind after it and stands for itself.
        if (pattern[p] != '%' || p + 1 == pattern.size()) {
            if (pos >= line.size() || line[pos] != pattern[p]) return false;
            ++pos;
            continue;
        }
        char kind = pattern[++p];
        size_t from = pos;
        if (kind == 's') {
            // The rest of the line is taken with its blanks, even when empty, so nothing but
            // another "%s" can match after it.
            pos = line.size();
        } else {
            SkipBlanks(line, pos);
            from = pos;
            if (kind == 'd' && pos < line.size() && line[pos] == '-') ++pos;
            // "%w" runs to the next blank, other kinds over digits only. A lone "-" gets through
            // "%d", but ToInt refuses it.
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
    // Each part after the year takes two decimal digits, so 2026-12-24 21:45:03 becomes
    // 20261224214503 and a later time is a larger number. 100LL lifts the sum out of int, which
    // could not hold it.
    return ((((year * 100LL + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 + second;
}
