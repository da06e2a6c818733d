// The text console: a virtual 80 x 25 screen of code page 437 cells with the
// classic conio operations. The programs draw here and read keys here; only
// the backend linked in (terminal or test) knows where the cells go. The
// first operation that draws or reads a key takes the terminal over; without
// a usable terminal the program ends there with exit status 2.
#pragma once
#include <ctime>
#include <vector>

#include "cells.h"

// Moves the cursor to column x, row y (1-based); a place off the screen is
// ignored and the cursor stays.
void gotoxy(int x, int y);
// The cursor's column and row, 1-based.
int wherex();
int wherey();
// Writes ch at the cursor in the current colours and moves on; 7, 8, 10 and
// 13 act as bell, one column left, one row down and column 1, and output
// past row 25 scrolls the screen.
void putch(int ch);
// Writes s character by character as putch does.
void cputs(const char *s);
// Formats as printf and writes the result as cputs does; more than 1023
// characters are cut. Returns the length the whole text would have.
int cprintf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Fills the screen with blanks in the current colours; cursor to (1, 1).
void clrscr();
// Copies the inclusive rectangle from column l, row t to column r, row b
// into buf, 2 bytes a cell (character, attribute), row after row. buf needs
// (r - l + 1) * (b - t + 1) * 2 bytes. 0 and nothing copied when the
// rectangle is not wholly on the screen, else 1.
int gettext(int l, int t, int r, int b, void *buf);
// Puts a rectangle saved by gettext back; 0 and nothing drawn when it is
// not wholly on the screen, else 1.
int puttext(int l, int t, int r, int b, const void *buf);
// The cells of the inclusive rectangle from column l, row t to column r,
// row b, saved when it is made and put back when it ends: what a box drawn
// over the screen covered. A rectangle not wholly on the screen is neither
// saved nor put back. A moved-from one puts nothing back.
class SavedRect {
public:
    SavedRect(int l, int t, int r, int b);
    ~SavedRect();
    SavedRect(SavedRect &&other) noexcept;
    SavedRect(const SavedRect &) = delete;
    SavedRect &operator=(const SavedRect &) = delete;
    SavedRect &operator=(SavedRect &&) = delete;

private:
    int l_, t_, r_, b_;
    std::vector<unsigned char> cells_;
    bool saved_;
};
// 0 hides the cursor, any other value shows it.
void _setcursortype(int n);
// Shows the cursor while it lives and hides it when it ends, as a command
// that reads names or typed text wants it; constructed with false it does
// neither.
class ShownCursor {
public:
    explicit ShownCursor(bool show = true) : show_(show) {
        if (show_) _setcursortype(2);
    }
    ~ShownCursor() {
        if (show_) _setcursortype(0);
    }
    ShownCursor(const ShownCursor &) = delete;
    ShownCursor &operator=(const ShownCursor &) = delete;

private:
    bool show_;
};
// Shows the screen and waits for a key, without echo. Returns its code
// 1-255, or 0 for an extended key, whose scan code (ScanCode) the next call
// returns.
int getch();
// Non-zero while a key waits; the key stays for getch.
int kbhit();
// Shows the screen and waits ms milliseconds.
void delay(unsigned ms);
// Foreground and blink of later output from n & 0x8F.
void textcolor(int n);
// Background of later output from n & 7.
void textbackground(int n);
// Both colours of later output: textcolor(fore), textbackground(back).
void Colors(int fore, int back);

// Monotonic milliseconds, for work that runs to a schedule.
long long ConsoleMillis();

// Shows the screen and waits until ConsoleMillis reaches untilMs or a key
// arrives, whichever comes first; true when getch has a key to give.
bool ConsoleKeyBefore(long long untilMs);

// Line output to standard output, as a DOS program's printf: once the screen
// is in use it is written at the cursor (each "\n" as CR LF); before that it
// goes to the real standard output as UTF-8.
// More than 2047 characters are cut; returns the length the whole text
// would have.
int ConsolePrintf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Makes everything ConsolePrintf wrote visible: the screen, or standard
// output before the screen is in use.
void ConsoleFlushOut();

// True once the screen has been taken over by the backend.
bool ConsoleActive();

// Hands the screen back (the terminal as it was before); a later screen
// operation takes it again.
void ConsoleEnd();

// The local broken-down time of the clock (the backend's, so tests run on
// a virtual one).
struct tm LocalNow();

// The clock's second as calendar time, the same clock as LocalNow.
time_t ClockNow();

// Runs a fixed command line through the command interpreter with the
// screen handed back to the terminal meanwhile. Returns the interpreter's
// exit status, or -1 when the interpreter could not be started at all.
int RunCommand(const char *cmdline);

// Gives the terminal to another program while fn runs, then redraws the
// whole screen; returns fn's result.
int ConsoleSuspended(int (*fn)(const char *), const char *arg);

// The cells as the programs drew them, SCREEN_W x SCREEN_H row after row;
// valid for the whole run.
const Cell *ConsoleCells();

// Puts the console back to its state at program start, keeping the screen
// taken if it is (tests only).
void ConsoleReset();
