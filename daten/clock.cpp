// The clock of the exercises: the local time and the seconds since a start.
#include <algorithm>

#include "console.h"
#include "velmor20.h"

int SecondsBetween(struct tm from, struct tm to) {
    // Going through mktime keeps the count true across midnight, the turn
    // of a year and a change of summer time.
    double s = difftime(mktime(&to), mktime(&from));
    return static_cast<int>(std::clamp(s, -2147483647.0, 2147483647.0));
}

struct tm Zeit() { return LocalNow(); }

int Seconds(struct tm start) { return SecondsBetween(start, Zeit()); }
