#include "figures.h"

#include <algorithm>

double PerMinute(long strokes, long seconds) {
    return seconds > 0 ? static_cast<double>(strokes) * 60.0 / static_cast<double>(seconds) : 0.0;
}

// Done in integers, so that no rounding of the division can lift a rate
// just below a whole number onto it.
int WholePerMinute(long strokes, long seconds) {
    return seconds > 0 ? static_cast<int>(static_cast<long long>(strokes) * 60 / seconds) : 0;
}

double ErrorPercent(long errors, long strokes) {
    return strokes > 0 ? static_cast<double>(errors) * 100.0 / static_cast<double>(strokes) : 0.0;
}

long NetStrokes(long strokes, long errors) { return std::max(0L, strokes - 5 * errors); }

double NetPerMinute(long strokes, long errors, long seconds) {
    return PerMinute(NetStrokes(strokes, errors), seconds);
}

// Within the range of long the cut and the rest it leaves are exact.
long Nearest(double v) {
    long whole = static_cast<long>(v);
    double rest = v - static_cast<double>(whole);
    return rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole;
}
