// Velmor, the typing trainer: what is truly program-wide. Each module
// declares its own functions and variables in its own header; the
// variables are defined in state.cpp.
#pragma once

// The run's learner and what becomes of the results, as one value.
struct Session {
    // The learner's name, class included.
    char UserName[80] = "";
    // The length of the learner's name when it goes into the result file
    // (non-zero), 0 otherwise.
    int AppendNameMode = 0;
    // 1 while the last result is saved (or there is none), 0 after an
    // exercise whose result is not.
    int Saved = 1;
    // Non-zero while a local file may change only the exercise and screen
    // settings: the teacher's settings restrict the learner, there is no
    // configuration menu, and the local file is not the global one.
    int ConfigLimited = 0;
};
extern Session TheSession;

// Puts every program-wide variable of the trainer and of the toolkit back
// to its initial value, releasing what it owns (tests).
void ResetVelmorState();
