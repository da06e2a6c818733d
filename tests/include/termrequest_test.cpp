#include <gtest/gtest.h>

#include <string>

#include "termrequest.h"

namespace {

TEST(TermRequestTest, WindowSizeRequestNamesRowsBeforeColumns) {
    EXPECT_EQ(WindowSizeRequest(80, 25), "\033[8;25;80t");
    EXPECT_EQ(WindowSizeRequest(132, 43), "\033[8;43;132t");
}

TEST(TermRequestTest, CursorReportIsFoundAmongTypedKeys) {
    const struct {
        std::string bytes;
        size_t at, len;
        int col;
    } cases[] = {
        {"\033[1;2R", 0, 6, 2},
        {"ab\033[25;3Rcd", 2, 7, 3},
        {"\033[A\033[12;80R", 3, 8, 80},     // behind an arrow key
        {"\033[1;2", 0, 0, 0},                // not yet complete
        {"\033[;2R\033[1;R", 0, 0, 0},         // a number left out
        {"\033[1;2~", 0, 0, 0},               // a key, not an answer
        {"\033[12345;2R", 0, 0, 0},           // longer than any screen
        {"x", 0, 0, 0},
    };
    for (const auto &c : cases) {
        CursorReport r = FindCursorReport(c.bytes);
        EXPECT_EQ(r.col, c.col) << c.bytes.substr(1);
        if (c.col) {
            EXPECT_EQ(r.at, c.at) << c.bytes.substr(1);
            EXPECT_EQ(r.len, c.len) << c.bytes.substr(1);
        }
    }
}

} // namespace
