// The figures of an exercise, worked out the same way wherever they are
// shown or written: keystrokes per minute, errors per hundred keystrokes
// and net keystrokes per minute.
#pragma once

// Keystrokes per minute as an exact rate, for the history's columns and
// for charts; 0 without time.
double PerMinute(long strokes, long seconds);
// Keystrokes per minute as the evaluation box and the result block show
// them: cut to a whole number, never rounded up. Every view of whole
// A/min uses this, so that one exercise shows one figure everywhere.
int WholePerMinute(long strokes, long seconds);
// Errors per hundred keystrokes; 0 without keystrokes.
double ErrorPercent(long errors, long strokes);
// The keystrokes that count for the net speed: each error costs one word
// of five keystrokes, and no exercise falls below none.
long NetStrokes(long strokes, long errors);
double NetPerMinute(long strokes, long errors, long seconds);
// v rounded to the nearest whole number, halves away from zero (as
// lround does, without the maths library).
long Nearest(double v);
