// Paths in the installer's boxes: a box is at most as wide as the screen,
// and a path may be as long as the system allows.
#include <string>

#include "install.h"

namespace {

// The widest text row of a box: the screen less its frame.
constexpr size_t BOX_ROOM = 78;
// A path on a row of its own, between the usual indent and end blanks.
constexpr size_t PATH_ROOM = BOX_ROOM - 4;

std::string TrimRight(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string TrimLeft(const std::string &s) {
    size_t at = s.find_first_not_of(' ');
    return at == std::string::npos ? "" : s.substr(at);
}

} // namespace

std::string ShortPath(const std::string &path, size_t room) {
    if (path.size() <= room) return path;
    // Code page 437 has no ellipsis sign; three dots stand for it. The end
    // (the directory itself) matters most and gets the larger share.
    const std::string dots = "...";
    if (room <= dots.size()) return path.substr(path.size() - room);
    size_t head = (room - dots.size()) / 3;
    size_t tail = room - dots.size() - head;
    return path.substr(0, head) + dots + path.substr(path.size() - tail);
}

std::string PathLine(const std::string &lead, const std::string &path, const std::string &rest) {
    if (lead.size() + path.size() + rest.size() <= BOX_ROOM) return lead + path + rest;
    std::string text;
    if (!TrimRight(lead).empty()) text = TrimRight(lead) + "  \n";
    text += "  " + ShortPath(path, PATH_ROOM) + "  ";
    if (!TrimLeft(rest).empty()) text += "\n  " + TrimLeft(rest);
    return text;
}
