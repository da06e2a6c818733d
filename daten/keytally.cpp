// The per-character counts of the running exercise.
#include "keytally.h"

KeyTally AktTally = {};

void ResetTally() { AktTally = KeyTally{}; }

void TallyKey(int expected, int typed) {
    if (expected < 32 && expected != 21) return;
    if (expected > 255) return;
    ++AktTally.Soll[expected];
    if (typed != expected) ++AktTally.Falsch[expected];
}
