// How often each character of the text was to be typed in the running
// exercise and how often another key came instead. The history keeps these
// counts for the key statistics; the exercise rules never read them.
#pragma once

struct KeyTally {
    int Soll[256];
    int Falsch[256];
};

// Starts the counts of a new exercise.
void ResetTally();

// Counts one key typed where the text held expected (a code page 437
// byte); a control code as expected character is not counted.
void TallyKey(int expected, int typed);
