// The interface between the console layer and its backend. Two backends
// implement it: the ncurses terminal and the scripted test backend; the
// choice is made at link time.
#pragma once
#include <ctime>
#include <sys/types.h>

struct Cell;

// Takes the terminal over. Returns false (after a message on standard
// error) when there is no usable terminal.
bool BackendStart();

// Gives the terminal back in the state it had before BackendStart.
void BackendStop();

// Shows the screen: cells of SCREEN_W x SCREEN_H, cursor at (x, y) 1-based.
void BackendPresent(const Cell *cells, int x, int y, bool cursorVisible);

// Waits up to timeoutMs (negative: for ever) for a key. Returns a code page
// 437 byte 1-255, ExtKey(scan) for an extended key, or -1 for none.
int BackendReadKey(int timeoutMs);

// Sounds the bell.
void BackendBell();

// Waits ms milliseconds.
void BackendSleep(unsigned ms);

// Monotonic milliseconds and the wall clock.
long long BackendMillis();
time_t BackendTime();

// Leaves the screen to a child process and takes it back afterwards,
// redrawing every cell at the next BackendPresent.
void BackendSuspend();
void BackendResume();

// While the screen is left to a child: gives the terminal to the child's
// process group (pgid > 0), which a signal that ends this program ends
// too, or takes it back (0). False when there is no terminal to give.
bool BackendForeground(pid_t pgid);
