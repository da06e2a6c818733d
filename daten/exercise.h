// What the typing exercise, the running text and the evaluation share
// beyond the program-wide state: the rules both exercises count by and the
// bounded writes into the typed line.
#pragma once
#include <string>

#include "attempt.h"
#include "mainscreen.h"

// The longest typed line EinZeile holds; its terminating zero takes the
// byte after it.
constexpr int EINZEILE_MAX = static_cast<int>(sizeof TheAttempt.EinZeile) - 1;

// Text line k of the loaded text; "" for a null line or one that does not
// exist.
const char *LineText(int k);

// The line after k; after the last line comes line 0.
int NextLine(int k);

// The checked choice of a group of the settings menu, as read (1-based,
// 0 for none). When none is checked, a requester with msg offers to go on
// with choice assumed: that is returned for " Gut ", 0 when the learner
// declines.
int ChoiceOrAssume(int choice, const char *msg, int assumed);

// The keystroke rule: c counts one keystroke into count; a run of
// characters that need Shift adds its Shift presses when a character that
// does not need it ends the run (one each for runs of one or two, two for
// longer runs).
void CountStroke(int c, int &count, int &run);

// Stores c at EinZeile[pos] and ends the line after it. A character that
// would not fit into EinZeile is not stored (false); it is counted all the
// same by the caller.
bool StoreChar(int pos, int c);

// Wraps the character at p in error marks and moves the rest of EinZeile
// two places right; p advances onto the error-end mark. When p holds no
// character or the marks do not fit, nothing changes and false is returned.
bool MarkError(int &p);

// Ends EinZeile at pos when it is longer.
void CutAt(int pos);

// The realignment after a typed separator c that differs from character i
// of text: moves the text position i over left-out or extra characters,
// marks left-out words at write position w (advancing w past the inserted
// bytes), and clears wortfehler where the word count starts afresh. While
// typing (rather than in the line-end comparison) left-out words also go
// into SummeFehler, and their number is returned for ShowLeftOut; else 0.
int Realign(const char *text, int c, int &i, int &w, int bound, int &wortfehler, bool typing);

// The typed line's screen (mainscreen.cpp). EchoKey writes a typed key at
// the cursor: keys without a glyph of their own (the control codes except
// the section sign) take their cell as a blank, so the cursor moves exactly
// one column. ShowLeftOut writes n left-out words as "_" at the cursor in
// the error colour, within the input row.
void EchoKey(int c);
void ShowLeftOut(int n);

// A counter of the exercise's status row, at least minWidth columns wide
// (right-aligned). One that outgrows maxWidth columns stays inside them:
// the largest number of maxWidth - 1 digits and a "+".
std::string CounterField(int value, int minWidth, int maxWidth);

// Field widths of the status row: each counter may grow into the room up
// to the next text, but not further.
constexpr int TIME_MIN = 4, TIME_MAX = 4;
constexpr int STROKES_MIN = 4, STROKES_MAX = 5;
constexpr int ERRORS_MIN = 2, ERRORS_MAX = 2;
constexpr int TOTAL_MIN = 3, TOTAL_MAX = 4;
