// Velmor, the typing trainer: what is truly program-wide. Each module
// declares its own functions and variables in its own header; the
// variables are defined in state.cpp.
#pragma once

// 1 while the last result is saved (or there is none), 0 after an
// exercise whose result is not.
extern int Saved;

// Puts every program-wide variable of the trainer and of the toolkit back
// to its initial value, releasing what it owns (tests).
void ResetVelmorState();
