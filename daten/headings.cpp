// The headings file: lines "NAME heading text", a name on up to three lines
// in the order they are shown; "#" starts a comment line. UTF-8 or code
// page 437, decided for the whole file as for texts.
#include "headings.h"

#include <string>
#include <vector>

#include "cp437.h"
#include "platform.h"
#include "texts.h"

namespace {

std::vector<std::string> Heading;

// Names compare without case, as a DOS name does.
bool SameName(const std::string &a, const char *b) {
    size_t n = a.size();
    for (size_t k = 0; k < n; ++k)
        if (!b[k] || Cp437Lower(a[k]) != Cp437Lower(b[k]))
            return false;
    return b[n] == 0;
}

// A heads file is small; anything larger is not one.
constexpr size_t HEADINGS_MAX = 1 << 20;

} // namespace

void ClearHeading() { Heading.clear(); }

void SetHeading(const std::vector<std::string> &lines) {
    Heading.clear();
    for (const std::string &l : lines)
        if (static_cast<int>(Heading.size()) < HEADING_LINES) Heading.push_back(l.substr(0, SHOWLEN));
}

std::vector<std::string> HeadingOf(const char *path, const char *fname) {
    std::vector<std::string> heading;
    std::string data;
    if (!ReadSmallText(JoinPath(path, HEADINGS_NAME).c_str(), HEADINGS_MAX, data)) return heading;
    size_t start = 0;
    while (start < data.size() && static_cast<int>(heading.size()) < HEADING_LINES) {
        size_t end = data.find('\n', start);
        if (end == std::string::npos) end = data.size();
        std::string line = data.substr(start, end - start);
        start = end + 1;
        size_t blank = line.find(' ');
        if (line.empty() || line[0] == '#' || blank == std::string::npos) continue;
        if (!SameName(line.substr(0, blank), fname)) continue;
        std::string text = line.substr(blank + 1);
        for (char &c : text)
            if (static_cast<unsigned char>(c) < 32) c = ' ';
        if (text.size() > SHOWLEN) text.resize(SHOWLEN);
        heading.push_back(text);
    }
    return heading;
}

void ReadHeading(const char *path, const char *fname) { Heading = HeadingOf(path, fname); }

const char *HeadingLine(int k) {
    int n = static_cast<int>(Heading.size());
    int index = n + k;
    return k < 0 && index >= 0 ? Heading[static_cast<size_t>(index)].c_str() : nullptr;
}
