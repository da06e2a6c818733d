/*
 * Keeps an 80 x 25 cell screen in memory and hands it to the backend only where the program waits
 * for a key or a delay, flushes, or gives the terminal away. Drawing calls change the one state
 * object con: text goes cell by cell through putch, while clrscr and puttext write cells directly.
 * Drawing and Present start the backend through EnsureActive. ConsoleEnd stops it but leaves the
 * cells, so a later call carries on with the same picture.
 */
#include "console.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backend.h"
#include "cp437.h"

namespace {

// The screen state the programs see.
struct Console {
    // Row after row: column x, row y lies at (y - 1) * 80 + x - 1, so (1, 1) is index 0 and (80,
    // 25) is 1999.
    Cell cells[SCREEN_W * SCREEN_H];
    int x = 1, y = 1;
    unsigned char attr = 0x07;
    bool cursor = true;
    bool active = false;
    int pendingScan = -1;  // second half of an extended key
    int lookahead = -1;    // key fetched by kbhit, not yet taken
    bool scrollPending = false;  // the last cell was written, see putch

    // The screen starts blank, light grey on black.
    Console() {
        for (Cell &c : cells) c = {' ', 0x07};
    }
};

Console con;

void ClearCells(unsigned char attr) {
    for (Cell &c : con.cells) c = {' ', attr};
}

// Starts the backend on first use of the screen.
void EnsureActive() {
    if (con.active) return;
    // Text printed before the screen was in use must leave the stdio buffer before the backend
    // takes the terminal.
    fflush(stdout);
    if (!BackendStart()) exit(2);
    con.active = true;
}

void Present() {
    EnsureActive();
    BackendPresent(con.cells, con.x, con.y, con.cursor);
}

void ScrollUp() {
    // The regions overlap, hence memmove. Rows 2 to 25 move up, and the freed bottom row takes the
    // current colours, not those of the row above.
    memmove(con.cells, con.cells + SCREEN_W, sizeof(Cell) * SCREEN_W * (SCREEN_H - 1));
    for (int i = 0; i < SCREEN_W; ++i) con.cells[SCREEN_W * (SCREEN_H - 1) + i] = {' ', con.attr};
}

void NewLine() {
    if (++con.y > SCREEN_H) {
        ScrollUp();
        con.y = SCREEN_H;
    }
}

// The scroll owed by a write into the last cell of the screen, made once
// more output follows.
void ScrollIfPending() {
    if (!con.scrollPending) return;
    con.scrollPending = false;
    ScrollUp();
}

// Takes the next key from the lookahead or the backend.
int NextKey(int timeoutMs) {
    if (con.lookahead >= 0) {
        int k = con.lookahead;
        con.lookahead = -1;
        return k;
    }
    return BackendReadKey(timeoutMs);
}

} // namespace

void gotoxy(int x, int y) {
    if (x < 1 || x > SCREEN_W || y < 1 || y > SCREEN_H) return;
    con.x = x;
    con.y = y;
    // Placing the cursor cancels an owed scroll, so a frame drawn into the last cell stays where
    // it is.
    con.scrollPending = false;
}

int wherex() { return con.x; }
int wherey() { return con.y; }

void putch(int ch) {
    EnsureActive();
    switch (ch & 0xFF) {
    case 7: BackendBell(); return;
    case 8: if (con.x > 1) --con.x; return;
    // Only the row changes; the column stays, so a caller that wants a new line sends 13 as well.
    // An owed scroll is made first, in addition to the step down.
    case 10: ScrollIfPending(); NewLine(); return;
    case 13: con.x = 1; return;
    default: break;
    }
    ScrollIfPending();
    con.cells[(con.y - 1) * SCREEN_W + (con.x - 1)] = {static_cast<unsigned char>(ch), con.attr};
    // After column 80 the cursor wraps: from (80, 24) to (1, 25) at once, but from (80, 25) to (1,
    // 25) with the scroll left owing.
    if (++con.x <= SCREEN_W) return;
    con.x = 1;
    // Filling the bottom row to column 80 (a frame round the whole screen,
    // a status row) must not push the screen up; only further output does.
    if (con.y == SCREEN_H) con.scrollPending = true;
    else NewLine();
}

void cputs(const char *s) {
    while (*s) putch(static_cast<unsigned char>(*s++));
}

int cprintf(const char *fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    cputs(buf);
    return n;
}

void clrscr() {
    EnsureActive();
    ClearCells(con.attr);
    con.x = con.y = 1;
    con.scrollPending = false;
}

int gettext(int l, int t, int r, int b, void *buf) {
    if (l < 1 || t < 1 || r > SCREEN_W || b > SCREEN_H || l > r || t > b) return 0;
    auto *out = static_cast<unsigned char *>(buf);
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) {
            const Cell &c = con.cells[(y - 1) * SCREEN_W + (x - 1)];
            *out++ = c.ch;
            *out++ = c.attr;
        }
    return 1;
}

int puttext(int l, int t, int r, int b, const void *buf) {
    if (l < 1 || t < 1 || r > SCREEN_W || b > SCREEN_H || l > r || t > b) return 0;
    EnsureActive();
    auto *in = static_cast<const unsigned char *>(buf);
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) {
            Cell &c = con.cells[(y - 1) * SCREEN_W + (x - 1)];
            c.ch = *in++;
            c.attr = *in++;
        }
    return 1;
}

// Two bytes a cell: columns 10 to 19 of rows 5 to 7 need 10 * 3 * 2 = 60. A reversed rectangle
// gets an empty buffer and is not saved. cells_ must be declared before saved_, whose initializer
// fills it.
SavedRect::SavedRect(int l, int t, int r, int b)
    : l_(l), t_(t), r_(r), b_(b), cells_(r >= l && b >= t ? static_cast<size_t>(r - l + 1) * (b - t + 1) * 2 : 0),
      saved_(!cells_.empty() && gettext(l, t, r, b, cells_.data())) {}

SavedRect::~SavedRect() {
    if (saved_) puttext(l_, t_, r_, b_, cells_.data());
}

SavedRect::SavedRect(SavedRect &&other) noexcept
    : l_(other.l_), t_(other.t_), r_(other.r_), b_(other.b_), cells_(std::move(other.cells_)), saved_(other.saved_) {
    // Otherwise the source's destructor would draw from the buffer it has just given up.
    other.saved_ = false;
}

void Colors(int fore, int back) {
    textcolor(fore);
    textbackground(back);
}

void _setcursortype(int n) { con.cursor = n != 0; }

int getch() {
    // The scan code goes out before anything else, or a key held by kbhit could slip between the
    // two halves of an extended key.
    if (con.pendingScan >= 0) {
        int s = con.pendingScan;
        con.pendingScan = -1;
        return s;
    }
    Present();
    int k;
    do k = NextKey(-1);
    while (k < 0);
    if (IsExtKey(k)) {
        con.pendingScan = k & 0xFF;
        return 0;
    }
    return k & 0xFF;
}

int kbhit() {
    if (con.pendingScan >= 0 || con.lookahead >= 0) return 1;
    Present();
    // Reached only with an empty lookahead, so no fetched key is overwritten.
    con.lookahead = BackendReadKey(0);
    return con.lookahead >= 0;
}

void delay(unsigned ms) {
    Present();
    BackendSleep(ms);
}

long long ConsoleMillis() { return BackendMillis(); }

bool ConsoleKeyBefore(long long untilMs) {
    if (con.pendingScan >= 0 || con.lookahead >= 0) return true;
    Present();
    long long left = untilMs - BackendMillis();
    // A deadline already past becomes 0, a mere poll; passed on as a negative number it would wait
    // for ever. The upper limit keeps the cast within int.
    con.lookahead = BackendReadKey(left > 0 ? static_cast<int>(std::min(left, 0x7FFFFFFFLL)) : 0);
    return con.lookahead >= 0;
}

// Each setter keeps the other's bits: from 0x07, textcolor(15) gives 0x0F and textbackground(1)
// gives 0x17. Blink belongs to the foreground call.
void textcolor(int n) { con.attr = static_cast<unsigned char>((con.attr & 0x70) | (n & 0x8F)); }

void textbackground(int n) { con.attr = static_cast<unsigned char>((con.attr & 0x8F) | ((n & 7) << 4)); }

int ConsolePrintf(const char *fmt, ...) {
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (!con.active) {
        fputs(Cp437ToUtf8(buf).c_str(), stdout);
        return n;
    }
    for (const char *p = buf; *p; ++p) {
        if (*p == '\n') putch(13);
        putch(static_cast<unsigned char>(*p));
    }
    return n;
}

void ConsoleFlushOut() {
    if (con.active) Present();
    else fflush(stdout);
}

bool ConsoleActive() { return con.active; }

void ConsoleEnd() {
    if (!con.active) return;
    BackendPresent(con.cells, con.x, con.y, con.cursor);
    BackendStop();
    con.active = false;
}

int ConsoleSuspended(int (*fn)(const char *), const char *arg) {
    // Also starts the backend if need be, so that there is a screen to suspend.
    Present();
    BackendSuspend();
    int r = fn(arg);
    BackendResume();
    Present();
    return r;
}

const Cell *ConsoleCells() { return con.cells; }

void ConsoleReset() {
    bool active = con.active;
    // Assigned in place, so pointers from ConsoleCells stay valid. The active flag is carried
    // over, or the next drawing call would start a running backend again.
    con = Console{};
    con.active = active;
}
