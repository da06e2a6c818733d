// The per-character counts of the running exercise.
#include "keytally.h"

#include "attempt.h"

void ResetTally() { TheAttempt.AktTally = KeyTally{}; }

void TallyKey(int expected, int typed) {
    if (expected < 32 && expected != 21) return;
    if (expected > 255) return;
    ++TheAttempt.AktTally.Soll[expected];
    if (typed != expected) ++TheAttempt.AktTally.Falsch[expected];
}
