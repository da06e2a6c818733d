// The per-character counts of the running exercise.
#include "keytally.h"

#include <algorithm>

#include "attempt.h"

// Counts keystrokes in the running attempt's tally, indexed by the expected character; ResetTally
// must come first, as TallyKey measures from LastKey.
void ResetTally(long long now) {
    TheAttempt.AktTally = KeyTally{};
    TheAttempt.AktTally.LastKey = now;
}

void TallyKey(int expected, int typed, long long now) {
    KeyTally &tally = TheAttempt.AktTally;
    // A gap of 5000 ms counts as 3000, a clock running backwards as 0.
    long long took = std::clamp(now - tally.LastKey, 0LL, static_cast<long long>(KEY_PAUSE_MS));
    tally.LastKey = now;
    if (expected < 32 && expected != 21) return;
    if (expected > 255) return;
    ++tally.Soll[expected];
    tally.Ms[expected] += static_cast<int>(took);
    if (typed != expected) ++tally.Falsch[expected];
}
