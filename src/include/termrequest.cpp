/*
 * Builds the resize sequence, rows first: 80 by 25 gives ESC[8;25;80t.
 */
#include "termrequest.h"

std::string WindowSizeRequest(int cols, int rows) {
    return "\033[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t";
}
