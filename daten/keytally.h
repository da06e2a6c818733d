// How often each character of the text was to be typed in the running
// exercise, how often another key came instead and how long its keystrokes
// took. The history keeps these counts for the key statistics; the
// exercise rules never read them.
#pragma once

struct KeyTally {
    int Soll[256];
    int Falsch[256];
    int Ms[256];        // the time from the keystroke before, summed
    long long LastKey;  // the clock at the keystroke before (or the start)
};

// A longer pause before a key is capped: the learner was reading or
// resting, and the whole pause would drown the key's own speed.
constexpr int KEY_PAUSE_MS = 3000;

// Starts the counts of a new exercise at the console clock's now (ms).
void ResetTally(long long now);

// Counts one key typed at now (ms) where the text held expected (a code
// page 437 byte), with the time since the keystroke before; a control code
// as expected character is not counted, though its keystroke starts the
// next one's time.
void TallyKey(int expected, int typed, long long now);
