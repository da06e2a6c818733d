// The clock of the exercises: the local time and the seconds since a start.
#include <algorithm>
#include <cstring>

#include "console.h"
#include "evaluation.h"

int SecondsBetween(struct tm from, struct tm to) {
    // Going through mktime keeps the count true across midnight, the turn
    // of a year and a change of summer time.
    double s = difftime(mktime(&to), mktime(&from));
    return static_cast<int>(std::clamp(s, -2147483647.0, 2147483647.0));
}

struct tm Zeit() { return LocalNow(); }

int Seconds(struct tm start) {
    // Every key asks for the time: the start's calendar time is worked out
    // once, and the clock's own second needs no round trip through the
    // broken-down form.
    static struct tm known;
    static time_t knownAt;
    static bool have = false;
    if (!have || memcmp(&start, &known, sizeof start) != 0) {
        known = start;
        knownAt = mktime(&start);
        have = true;
    }
    double s = difftime(ClockNow(), knownAt);
    return static_cast<int>(std::clamp(s, -2147483647.0, 2147483647.0));
}
