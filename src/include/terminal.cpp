// The terminal backend: set-up and hand-back of the terminal through
// ncursesw, keys read through terminfo and turned into code page 437 bytes
// and PC scan codes, signals that restore the terminal. The screen is drawn
// by the output layer beside it (termout), over the same terminfo.
#include "backend.h"

#include <curses.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "cells.h"
#include "cp437.h"
#include "keymap.h"
#include "termout.h"

namespace {

constexpr int CELLS = SCREEN_W * SCREEN_H;

// What a signal handler needs to give the terminal back without calling
// into curses: the terminal's mode and reset sequences as found at start.
struct Restore {
    int fd = STDOUT_FILENO;
    struct termios mode {};
    char seq[512] = {};
    size_t len = 0;
    volatile sig_atomic_t active = 0;     // the terminal is in our mode
    volatile sig_atomic_t suspended = 0;  // a child process has it
};

Restore restore;

// The curses screen and what is to be shown on it.
struct Term {
    SCREEN *screen = nullptr;
    Cell cells[CELLS]{};    // as the console last presented them
    bool presented = false; // the console has presented a screen
    int cx = 1, cy = 1;
    bool cursor = true;
    bool tooSmall = false;
    int timeoutMs = -2;     // as last given to curses
    std::map<int, int> rawCodes;  // curses key code -> key, for RawKeys()
};

Term t;

// Key codes handed to define_key; above curses' own, below its 16-bit limit.
constexpr int RAW_KEY_BASE = 0x7000;

// Gives the terminal back with async-signal-safe calls only.
void RestoreFromSignal() {
    if (!restore.active) return;
    restore.active = 0;
    ssize_t ignored = write(restore.fd, restore.seq, restore.len);
    (void)ignored;
    tcsetattr(restore.fd, TCSADRAIN, &restore.mode);
}

// SIGINT, SIGTERM, SIGHUP, SIGQUIT end the program. While a child runs on
// the terminal, Ctrl-C and Ctrl-\ are meant for the child, not for us.
void OnTerminate(int sig) {
    if (restore.suspended && (sig == SIGINT || sig == SIGQUIT)) return;
    RestoreFromSignal();
    _exit(128 + sig);
}

// A crash gives the terminal back and then dies of the same signal, so that
// the default action (core dump, exit status) is kept.
void OnCrash(int sig) {
    RestoreFromSignal();
    raise(sig);
}

// A terminating signal that was ignored when the program started (nohup)
// stays ignored.
void InstallSignals() {
    struct sigaction sa {}, old;
    sigfillset(&sa.sa_mask);
    sa.sa_handler = OnTerminate;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) sigaction(sig, &sa, nullptr);
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = OnCrash;
    sa.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &sa, nullptr);
}

// Hands the terminal back to curses in the state curses believes it in:
// plain attributes, visible cursor, at the bottom left.
void ToCurses() {
    TermOutPlain();
    mvcur(-1, -1, LINES - 1, 0);
}

// Normal ends that skip BackendStop (exit from anywhere) still restore.
void AtExit() {
    if (!restore.active) return;
    restore.active = 0;
    ToCurses();
    endwin();
}

// Appends a terminfo string capability to the reset sequence.
void AddResetCap(const char *name) {
    const char *s = tigetstr(name);
    if (!s || s == reinterpret_cast<const char *>(-1)) return;
    size_t n = strlen(s);
    if (restore.len + n > sizeof restore.seq) return;
    memcpy(restore.seq + restore.len, s, n);
    restore.len += n;
}

bool Refuse(const char *why) {
    fprintf(stderr, "%s: %s\n", program_invocation_short_name, why);
    return false;
}

bool RefuseTerm(const char *term) {
    char msg[256];
    snprintf(msg, sizeof msg, "Dieses Terminal kann keinen Vollbild-Text darstellen (TERM=%s).", term);
    return Refuse(msg);
}

// Teaches curses the xterm and rxvt sequences for keys that the terminal's
// own description leaves out; a sequence it already knows by another name
// is mapped when that name means nothing to us.
void DefineRawKeys() {
    int next = RAW_KEY_BASE;
    for (const RawKey &k : RawKeys()) {
        int code = key_defined(k.seq);
        if (code == 0 && define_key(k.seq, next) == OK) {
            t.rawCodes[next++] = k.key;
        } else if (code > 0 && !t.rawCodes.count(code)) {
            const char *name = keyname(code);
            if (!name || KeyFromName(name) < 0) t.rawCodes[code] = k.key;
        }
    }
}

// Draws the screen unless there is none yet or no room for it.
void Draw() {
    if (t.tooSmall || !t.presented) return;
    TermOutDraw(t.cells, t.cx, t.cy, t.cursor);
}

// After a change of size: everything is drawn again, or the notice shown
// while the terminal is too small for the screen.
void Redraw() {
    t.tooSmall = LINES < SCREEN_H || COLS < SCREEN_W;
    TermOutSize(COLS, LINES);
    TermOutInvalidate();
    // Curses resized its window and would draw it, blank, at the next read.
    wnoutrefresh(stdscr);
    if (!t.tooSmall) {
        Draw();
        return;
    }
    TermOutNotice("Bitte das Terminal auf mindestens 80 x 25 Zeichen vergr\x94\xE1" "ern.");
}

// Takes the terminal back after BackendStop or BackendSuspend; the next
// presentation draws every cell.
void Reenter() {
    reset_prog_mode();
    restore.suspended = 0;
    restore.active = 1;
    // Curses takes the screen back (alternate screen, keypad) in an update
    // of its own; its window is blank.
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    TermOutInvalidate();
}

int DecodeKeyCode(int code) {
    auto it = t.rawCodes.find(code);
    if (it != t.rawCodes.end()) return it->second;
    const char *name = keyname(code);
    return name ? KeyFromName(name) : -1;
}

void SetTimeout(int ms) {
    if (ms == t.timeoutMs) return;
    wtimeout(stdscr, ms);
    t.timeoutMs = ms;
}

} // namespace

bool BackendStart() {
    if (t.screen) {
        Reenter();
        return true;
    }
    setlocale(LC_ALL, "");
    // Formatted numbers keep the decimal point the programs were written for.
    setlocale(LC_NUMERIC, "C");
    const char *term = getenv("TERM");
    if (!term || !*term) return Refuse("Dieses Terminal kann keinen Vollbild-Text darstellen (TERM ist nicht gesetzt).");
    if (!isatty(STDIN_FILENO) || tcgetattr(restore.fd, &restore.mode) != 0)
        return Refuse("Ein- oder Ausgabe ist kein Terminal.");
    SCREEN *screen = newterm(term, stdout, stdin);
    if (!screen) return RefuseTerm(term);
    const char *cup = tigetstr("cup");
    if (!cup || cup == reinterpret_cast<const char *>(-1) || tigetflag("hc") > 0) {
        delscreen(screen);
        return RefuseTerm(term);
    }
    t.screen = screen;
    for (const char *cap : {"sgr0", "rmacs", "cnorm", "rmkx", "rmcup"}) AddResetCap(cap);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    // A lone Escape is taken as the key after 20 ms, so that it acts
    // within 30 ms; escape sequences of keys arrive well within that.
    set_escdelay(20);
    DefineRawKeys();
    restore.active = 1;
    InstallSignals();
    atexit(AtExit);
    // Curses sends its own start (alternate screen, keypad, a clear) once;
    // from then on the output layer draws.
    wnoutrefresh(stdscr);
    doupdate();
    TermOutStart(restore.fd);
    Redraw();
    return true;
}

void BackendStop() {
    if (!restore.active) return;
    restore.active = 0;
    ToCurses();
    endwin();
}

void BackendPresent(const Cell *cells, int x, int y, bool cursorVisible) {
    memcpy(t.cells, cells, sizeof t.cells);
    t.presented = true;
    t.cx = x;
    t.cy = y;
    t.cursor = cursorVisible;
    if (restore.active) Draw();
}

int BackendReadKey(int timeoutMs) {
    long long deadline = timeoutMs < 0 ? -1 : BackendMillis() + timeoutMs;
    for (;;) {
        long long left = deadline < 0 ? -1 : deadline - BackendMillis();
        if (deadline >= 0 && left < 0) left = 0;
        SetTimeout(static_cast<int>(left));
        wint_t ch;
        errno = 0;
        int r = wget_wch(stdscr, &ch);
        // A blocking read fails only when the terminal has gone away.
        if (r == ERR && timeoutMs < 0 && errno != EINTR) exit(128 + SIGHUP);
        int key = -1;
        if (r == KEY_CODE_YES && ch == KEY_RESIZE) Redraw();
        else if (r == KEY_CODE_YES) key = DecodeKeyCode(static_cast<int>(ch));
        else if (r == OK) key = KeyFromChar(static_cast<char32_t>(ch));
        // Keys typed blind while the screen cannot be shown are dropped,
        // all that wait at once, so that a resize behind them is seen now.
        if (key >= 0 && !t.tooSmall) return key;
        if (key >= 0) continue;
        if (deadline >= 0 && BackendMillis() >= deadline) return -1;
    }
}

void BackendBell() { beep(); }

void BackendSleep(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

long long BackendMillis() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

time_t BackendTime() { return time(nullptr); }

void BackendSuspend() {
    if (!restore.active) return;
    ToCurses();
    def_prog_mode();
    restore.suspended = 1;
    restore.active = 0;
    endwin();
}

void BackendResume() {
    if (!t.screen || restore.active) return;
    Reenter();
}
