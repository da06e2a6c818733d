// The text console: a virtual 80 x 25 screen of code page 437 cells with the
// classic conio operations. The programs draw here and read keys here; only
// the backend linked in (terminal or test) knows where the cells go.
#pragma once
#include "cells.h"

void gotoxy(int x, int y);
int wherex();
int wherey();
void putch(int ch);
void cputs(const char *s);
int cprintf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void clrscr();
int gettext(int l, int t, int r, int b, void *buf);
int puttext(int l, int t, int r, int b, const void *buf);
void _setcursortype(int n);
int getch();
int kbhit();
void delay(unsigned ms);
void textcolor(int n);
void textbackground(int n);

// Monotonic milliseconds, for work that runs to a schedule.
long long ConsoleMillis();

// Shows the screen and waits until ConsoleMillis reaches untilMs or a key
// arrives, whichever comes first; true when getch has a key to give.
bool ConsoleKeyBefore(long long untilMs);

// Line output to standard output, as a DOS program's printf: once the screen
// is in use it is written at the cursor (each "\n" as CR LF); before that it
// goes to the real standard output as UTF-8.
int ConsolePrintf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void ConsoleFlushOut();

// True once the screen has been taken over by the backend.
bool ConsoleActive();

// Hands the screen back (the terminal as it was before); a later screen
// operation takes it again.
void ConsoleEnd();

// Gives the terminal to another program while fn runs, then redraws the
// whole screen; returns fn's result.
int ConsoleSuspended(int (*fn)(const char *), const char *arg);

// The cells as the programs drew them, row after row.
const Cell *ConsoleCells();

// Puts the console back to its state at program start (tests only).
void ConsoleReset();
