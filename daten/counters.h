// The exercise counters and the error comparison.
#pragma once

// The marks around an error in a typed line.
constexpr char ERR_START = 15;
constexpr char ERR_END = 14;


// 1 when c separates words (Return, blank, ! , - . : ; ?), else 0.
int SatzZeichen(char c);
// 1 when c needs Shift on a German keyboard, else 0.
int Umgeschalten(char c);
// Counts the words left out in text positions start..end-1 of the current
// line into Fehler and SummeFehler and marks them in EinZeile at at (len
// its length) when they fit; returns their number.
int InsertErrors(int start, int end, int at, int len);
// Compares EinZeile, cut to l characters, with text line zeile, marks the
// errors in it and returns their number (also left in Fehler).
int ZaehleFehler(int zeile, int l);
