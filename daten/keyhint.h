// The key hint of the copy exercise: the cap of the next character on the
// keyboard picture, the Shift key of the other hand, the space bar below
// the picture, and a line that names the finger.
#pragma once
#include <string>
#include <vector>

// Which Shift key a character wants, if any: the one of the hand that
// does not strike the key.
enum class ShiftSide { None, Left, Right };
ShiftSide ShiftFor(unsigned char c);

// "J - rechter Zeigefinger, linke Umschalttaste": the line the hint shows
// for a code page 437 character; empty for one no German key types.
std::string FingerLine(unsigned char c);

// The fingers of several keys on one line of at most room characters,
// by hand: "Links: e Mittelfinger, r Zeigefinger; rechts: u Zeigefinger".
// Keys that do not fit are left out.
std::string FingersLine(const std::vector<unsigned char> &keys, size_t room);

// Highlights what types c while the copy exercise waits for it; c 0
// takes the highlight away and leaves the picture as it was drawn.
void ShowKeyHint(int c);

// Forgets the highlight shown (a new screen, tests).
void ResetKeyHint();
