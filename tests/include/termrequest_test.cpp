/*
 * Checks the resize escape sequence: 80 columns by 25 rows gives "8;25;80".
 */
#include <gtest/gtest.h>

#include "termrequest.h"

namespace {

TEST(TermRequestTest, WindowSizeRequestNamesRowsBeforeColumns) {
    EXPECT_EQ(WindowSizeRequest(80, 25), "\033[8;25;80t");
    EXPECT_EQ(WindowSizeRequest(132, 43), "\033[8;43;132t");
}

} // namespace
