// An exercise attempt as one value: the line being typed, the write
// position, the counters, the key tally, the typed lines and the start.
// Both exercises and the evaluation work on the attempt in progress.
#pragma once
#include <ctime>

#include "keytally.h"

struct Zeile;

struct Attempt {
    // The line being typed, error marks included.
    char EinZeile[240] = "";
    // The write position in EinZeile.
    int EinPos = 0;
    // The keystrokes of the exercise, the errors of the line, and all its
    // errors.
    int Anschlaege = 0, Fehler = 0, SummeFehler = 0;
    // How often each character was to be typed, and how often another key
    // came instead.
    KeyTally AktTally = {};
    // The typed lines, newest first; owned (FreeLines).
    Zeile *EinZeilen = nullptr;
    // When the exercise started.
    struct tm StartZeit = {};
};

// The attempt in progress (or the last one). One value, so that a reset
// is an assignment of Attempt{} once its typed lines are released.
extern Attempt TheAttempt;
