/*
 * Rewrites strings for display by walking them one decoded character at a time: DecodeUtf8 moves
 * the position on and gives a negative value for a byte that is no UTF-8, which is then shown by
 * its value.
 */
#include "harmless.h"

#include <cstdio>

#include "cp437.h"

namespace {

void Hex(std::string &out, unsigned v) {
    char buf[16];
    snprintf(buf, sizeof buf, "\u2039%02X\u203A", v);
    out += buf;
}

} // namespace

std::string Visible(std::string_view s, bool keepLines) {
    std::string out;
    out.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) {
        size_t start = pos;
        long u = DecodeUtf8(s, pos);
        if (u < 0) {
            Hex(out, static_cast<unsigned char>(s[start]));
        } else if (u == '\n' && keepLines) {
            out += '\n';
        } else if (u < 0x20) {
            // The control pictures stand in the order of the codes, so ESC, 0x1B, becomes U+241B.
            // DEL lies outside that row and has its own case below.
            AppendUtf8(out, static_cast<char32_t>(0x2400 + u));
        } else if (u == 0x7F) {
            out += "\u2421";
        } else if (u >= 0x80 && u <= 0x9F) {
            Hex(out, static_cast<unsigned>(u));
        } else {
            out.append(s, start, pos - start);
        }
    }
    return out;
}

std::string NoFormula(const std::string &cell) {
    if (cell.empty() || std::string_view("=+-@\t\r").find(cell[0]) == std::string_view::npos) return cell;
    return "'" + cell;
}

std::string CutTo(const std::string &s, size_t columns) {
    size_t pos = 0, n = 0;
    while (pos < s.size() && n < columns) {
        DecodeUtf8(s, pos);
        ++n;
    }
    if (pos >= s.size()) return s;
    // One column goes to the mark.
    size_t keep = 0;
    // With columns 3, "abcde" keeps two characters and becomes "ab…".
    for (size_t k = 0; k + 1 < columns; ++k) DecodeUtf8(s, keep);
    return s.substr(0, keep) + "…";
}
