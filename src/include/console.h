// The text console: a virtual 80 x 25 screen of code page 437 cells with the
// classic conio operations. The programs draw here and read keys here; only
// the backend linked in (terminal or test) knows where the cells go.
#pragma once

constexpr int SCREEN_W = 80;
constexpr int SCREEN_H = 25;

// One screen cell: a code page 437 byte and an attribute (bits 0-3
// foreground, 4-6 background, 7 blink).
struct Cell {
    unsigned char ch;
    unsigned char attr;
};

// Scan codes of the extended keys, delivered by getch as 0 and then the code.
enum ScanCode {
    SC_F1 = 59, SC_F2 = 60, SC_F3 = 61, SC_F4 = 62, SC_F5 = 63, SC_F6 = 64,
    SC_F7 = 65, SC_F8 = 66, SC_F9 = 67, SC_F10 = 68,
    SC_HOME = 71, SC_UP = 72, SC_PGUP = 73, SC_LEFT = 75, SC_RIGHT = 77,
    SC_END = 79, SC_DOWN = 80, SC_PGDN = 81, SC_INS = 82, SC_DEL = 83,
    SC_CTRL_LEFT = 115, SC_CTRL_RIGHT = 116, SC_CTRL_PGDN = 118, SC_CTRL_PGUP = 132,
};

// Backends report an extended key as ExtKey(scan); plain keys are 1-255.
constexpr int ExtKey(int scan) { return 0x100 | scan; }
constexpr bool IsExtKey(int key) { return (key & 0x100) != 0; }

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
