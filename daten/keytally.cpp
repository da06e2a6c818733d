// The per-character counts of the running exercise.
#include "keytally.h"

#include <algorithm>

#include "console.h"

KeyTally AktTally = {};

void ResetTally() {
    AktTally = KeyTally{};
    AktTally.LastKey = ConsoleMillis();
}

void TallyKey(int expected, int typed) {
    long long now = ConsoleMillis();
    long long took = std::clamp(now - AktTally.LastKey, 0LL, static_cast<long long>(KEY_PAUSE_MS));
    AktTally.LastKey = now;
    if (expected < 32 && expected != 21) return;
    if (expected > 255) return;
    ++AktTally.Soll[expected];
    AktTally.Ms[expected] += static_cast<int>(took);
    if (typed != expected) ++AktTally.Falsch[expected];
}
