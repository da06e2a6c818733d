#include "termrequest.h"

std::string WindowSizeRequest(int cols, int rows) {
    return "\033[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t";
}

namespace {

// Reads a number of one to four digits at bytes[i], advancing i; 0 when
// there is none.
int Number(std::string_view bytes, size_t &i) {
    int n = 0;
    size_t start = i;
    while (i < bytes.size() && i - start < 4 && bytes[i] >= '0' && bytes[i] <= '9') n = n * 10 + (bytes[i++] - '0');
    return i > start ? n : 0;
}

} // namespace

CursorReport FindCursorReport(std::string_view bytes) {
    for (size_t at = bytes.find("\033["); at != std::string_view::npos; at = bytes.find("\033[", at + 1)) {
        size_t i = at + 2;
        if (Number(bytes, i) == 0 || i >= bytes.size() || bytes[i++] != ';') continue;
        int col = Number(bytes, i);
        if (col > 0 && i < bytes.size() && bytes[i] == 'R') return {at, i + 1 - at, col};
    }
    return {};
}
