// The terminal backend: set-up and hand-back of the terminal through
// ncursesw, keys read through terminfo and turned into code page 437 bytes
// and PC scan codes, signals that restore the terminal. The screen is drawn
// by the output layer beside it (termout), over the same terminfo.
#include "backend.h"

#include <curses.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "cells.h"
#include "cp437.h"
#include "keymap.h"
#include "termout.h"
#include "termrequest.h"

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
    volatile pid_t child = 0;             // the process group that has it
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
    bool metaEscape = false;  // xterm's Alt mode was set
    TypedBytes typed;       // a character not yet read to its end
    bool utf8 = false;      // the terminal takes UTF-8 where the locale does not
    std::map<int, int> rawCodes;  // curses key code -> key, for RawKeys()
};

Term display;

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

// Makes pgid the terminal's foreground process group; SIGTTOU would stop
// a caller that is not in it. False when the terminal is not ours to give.
bool SetForeground(pid_t pgid) {
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &old);
    bool ok = tcsetpgrp(restore.fd, pgid) == 0;
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return ok;
}

// Ends the child that has the terminal with the same signal and waits for
// it, so that no pager is left behind reading the learner's keys.
void EndChild(int sig) {
    pid_t child = restore.child;
    kill(-child, sig);
    kill(-child, SIGCONT);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    SetForeground(getpgrp());
    tcsetattr(restore.fd, TCSADRAIN, &restore.mode);
}

// A signal whose default action ends the program ends it here, after the
// terminal is given back. While a child runs on the terminal, Ctrl-C and
// Ctrl-\ are meant for the child, not for us.
void OnTerminate(int sig) {
    if (restore.suspended && (sig == SIGINT || sig == SIGQUIT)) return;
    if (restore.suspended && restore.child > 0) EndChild(sig);
    RestoreFromSignal();
    _exit(128 + sig);
}

// The handlers found for the crash signals, which get the signal after the
// terminal is given back: a sanitizer reports, the default dumps core.
struct sigaction previous[NSIG];

// A crash gives the terminal back and hands the signal on. A fault comes
// back as soon as the handler returns, now to the previous handler with its
// own address and context; a signal that was sent is sent again.
void OnCrash(int sig, siginfo_t *info, void *) {
    RestoreFromSignal();
    sigaction(sig, &previous[sig], nullptr);
    bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
    if (fault && info->si_code > 0) return;
    raise(sig);
}

// Installs handler for sig unless the signal was ignored when the program
// started (nohup): then it stays ignored.
void Catch(int sig, const struct sigaction &sa) {
    if (sigaction(sig, nullptr, &previous[sig]) == 0 && previous[sig].sa_handler != SIG_IGN)
        sigaction(sig, &sa, nullptr);
}

// Every signal whose default action ends the program, but SIGXFSZ, which
// the programs take as a write error. Those that dump core keep doing so.
void InstallSignals() {
    struct sigaction sa {};
    sigfillset(&sa.sa_mask);
    sa.sa_handler = OnTerminate;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM,
                    SIGPROF, SIGIO, SIGPWR, SIGSTKFLT})
        Catch(sig, sa);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Catch(sig, sa);
    sigemptyset(&sa.sa_mask);
    sa.sa_sigaction = OnCrash;
    // The signal sent again reaches the previous handler at once.
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP, SIGXCPU}) Catch(sig, sa);
}

// Writes a control sequence straight to the terminal, past curses.
void Send(const std::string &seq) {
    ssize_t ignored = write(restore.fd, seq.data(), seq.size());
    (void)ignored;
}

// xterm sends Alt+key as a byte with the eighth bit set unless told to
// send Escape and the key, the form the key decoder knows.
void MetaEscape(bool on) {
    if (display.metaEscape) Send(on ? META_ESCAPE_ON : META_ESCAPE_RESTORE);
}

// Normal ends that skip BackendStop (exit from anywhere) still restore.
void AtExit() {
    if (!restore.active) return;
    restore.active = 0;
    TermOutPlain();
    endwin();
    MetaEscape(false);
}

// Appends s to the reset sequence.
void AddReset(const char *s) {
    size_t n = strlen(s);
    if (restore.len + n > sizeof restore.seq) return;
    memcpy(restore.seq + restore.len, s, n);
    restore.len += n;
}

// Appends a terminfo string capability to the reset sequence.
void AddResetCap(const char *name) {
    const char *s = tigetstr(name);
    if (s && s != reinterpret_cast<const char *>(-1)) AddReset(s);
}

// Shown at the start when neither the locale nor the terminal tells how
// umlauts are sent; in ASCII, which every terminal shows.
constexpr char NO_LOCALE_NOTICE[] =
    "Umlaute koennen weder angezeigt noch eingegeben werden: Es ist keine\n"
    "Locale eingestellt (LANG fehlt oder ist C oder POSIX), und das Terminal\n"
    "gibt sich nicht als UTF-8-Terminal zu erkennen.\n"
    "\n"
    "Abhilfe: vor dem Start die Locale des Terminals setzen, z. B. mit\n"
    "    export LANG=de_DE.UTF-8\n"
    "(\"locale -a\" zeigt, welche Locales es auf diesem Rechner gibt). Bei einer\n"
    "Anmeldung ueber ssh auf dem Server in /etc/ssh/sshd_config die Zeile\n"
    "    AcceptEnv LANG LC_*\n"
    "eintragen, damit die Locale des eigenen Rechners mitkommt.\n"
    "\n"
    "Weiter mit einer beliebigen Taste.";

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
            display.rawCodes[next++] = k.key;
        } else if (code > 0 && !display.rawCodes.count(code)) {
            const char *name = keyname(code);
            if (!name || KeyFromName(name) < 0) display.rawCodes[code] = k.key;
        }
    }
}

// Draws the screen unless there is none yet or no room for it.
void Draw() {
    if (display.tooSmall || !display.presented) return;
    TermOutDraw(display.cells, display.cx, display.cy, display.cursor);
}

// After a change of size: everything is drawn again, or the notice shown
// while the terminal is too small for the screen.
void Redraw() {
    display.tooSmall = LINES < SCREEN_H || COLS < SCREEN_W;
    TermOutSize(COLS, LINES);
    TermOutInvalidate();
    // Curses resized its window and would draw it, blank, at the next read.
    wnoutrefresh(stdscr);
    if (!display.tooSmall) {
        Draw();
        return;
    }
    TermOutNotice("Bitte das Terminal auf mindestens 80 x 25 Zeichen vergr\x94\xE1" "ern.");
}

// The terminal turned out to take UTF-8: the screen is drawn again in it.
void UseUtf8() {
    display.utf8 = true;
    TermOutUtf8();
    Redraw();
}

// Takes the terminal back after BackendStop or BackendSuspend; the next
// presentation draws every cell.
void Reenter() {
    reset_prog_mode();
    MetaEscape(true);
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
    auto it = display.rawCodes.find(code);
    if (it != display.rawCodes.end()) return it->second;
    const char *name = keyname(code);
    return name ? KeyFromName(name) : -1;
}

void SetTimeout(int ms) {
    if (ms == display.timeoutMs) return;
    wtimeout(stdscr, ms);
    display.timeoutMs = ms;
}

// A terminal smaller than the screen is asked to grow to it, and given a
// moment to do so before the notice is shown; a key typed meanwhile ends
// the wait and is kept.
void AskForScreenSize() {
    if (LINES >= SCREEN_H && COLS >= SCREEN_W) return;
    Send(WindowSizeRequest(std::max(COLS, SCREEN_W), std::max(LINES, SCREEN_H)));
    long long deadline = BackendMillis() + 500;
    while (LINES < SCREEN_H || COLS < SCREEN_W) {
        long long left = deadline - BackendMillis();
        if (left <= 0) return;
        SetTimeout(static_cast<int>(left));
        int c = wgetch(stdscr);
        if (c != ERR && c != KEY_RESIZE) {
            ungetch(c);
            return;
        }
    }
}

// True when a failed read means the terminal is gone: an I/O error or a
// hang-up (a terminal in raw mode reads nothing only when it has hung up).
bool TerminalGone(int err) {
    if (err == EIO || err == ENXIO) return true;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

// What one read from the terminal gave.
struct Typed {
    enum { NOTHING, CHARACTER, CODE } kind = NOTHING;
    int value = 0;  // the character, or the curses key code
};

// Reads bytes until a character is complete or curses has a key, for at
// most ms milliseconds (negative: for ever). A character cut off by the
// time limit is finished by the next read; bytes that are no character of
// the locale are dropped. Ends the program when the terminal is gone.
Typed ReadTyped(int ms) {
    for (;;) {
        // Curses looks for a change of size only when a read comes back
        // empty: waiting for ever, a resize signalled while no read was
        // waiting would be seen only after some later key. So an endless
        // wait is made of waits of a second.
        SetTimeout(ms < 0 ? 1000 : ms);
        errno = 0;
        int c = wgetch(stdscr);
        int err = errno;
        if (c == ERR) {
            if (err != EINTR && TerminalGone(err)) exit(128 + SIGHUP);
            if (ms >= 0 || err == EINTR) return {};
            // A wait of a second ran out, or a read failed for another
            // reason, such as a descriptor that a child left non-blocking.
            if (err != 0) BackendSleep(10);
            continue;
        }
        if (c >= KEY_MIN) {
            display.typed.len = 0;
            return {Typed::CODE, c};
        }
        char32_t u;
        if (!TypedByte(display.typed, static_cast<unsigned char>(c), u)) continue;
        // A character beyond ASCII read as UTF-8 shows what the terminal takes.
        if (u >= 0x80 && display.typed.utf8 && !display.utf8) UseUtf8();
        return {Typed::CHARACTER, static_cast<int>(u)};
    }
}

// The key code of what was read, or -1; a resize redraws.
int KeyOf(Typed in) {
    switch (in.kind) {
    case Typed::CHARACTER: return KeyFromChar(static_cast<char32_t>(in.value));
    case Typed::CODE:
        if (in.value != KEY_RESIZE) return DecodeKeyCode(in.value);
        Redraw();
        return -1;
    default: return -1;
    }
}

// Drops the rest of an escape sequence that curses does not know:
// parameter and intermediate bytes up to the final byte.
void SkipSequence() {
    for (;;) {
        Typed in = ReadTyped(0);
        if (in.kind != Typed::CHARACTER || in.value < 0x20 || in.value >= 0x40) return;
    }
}

// True for a curses key code that the terminal sends as one byte, as
// Backspace: a character, though the terminal's description names it.
bool OneByteKey(int code) {
    char *seq = keybound(code, 0);
    bool one = seq && seq[0] && !seq[1];
    free(seq);
    return one;
}

// An Escape with a character right behind it is Alt and that key, as no
// one types the two within the escape wait; Alt+key is an extended key
// that no dialogue takes for Escape. An Escape followed by the sequence of
// a named key or by another Escape is Escape and then that key: a slow
// link delivers keys typed apart in one read. A lone Escape is Escape.
int EscapeOrAlt() {
    Typed next = ReadTyped(0);
    if (next.kind == Typed::NOTHING) return 27;
    if (next.kind == Typed::CODE && OneByteKey(next.value))
        return AltKey(static_cast<char32_t>(DecodeKeyCode(next.value)));
    if (next.kind == Typed::CODE || next.value == 27) {
        ungetch(next.value);
        return 27;
    }
    if (next.value == '[' || next.value == 'O') {
        SkipSequence();
        return -1;
    }
    return AltKey(static_cast<char32_t>(next.value));
}

// True in the C or POSIX locale, as where LANG is unset: over ssh to a
// server that does not take the client's LANG. Its characters are ASCII,
// so a byte beyond ASCII can only be in the terminal's own encoding.
bool NoLocale() {
    const char *name = setlocale(LC_CTYPE, nullptr);
    return name && (strcmp(name, "C") == 0 || strcmp(name, "POSIX") == 0);
}

enum class Encoding { UNKNOWN, UTF8, BYTES };

// Asks the terminal where an ä moves its cursor; an answer that does not
// come within a second is no answer. Keys typed meanwhile are kept.
Encoding AskEncoding() {
    Send(UTF8_PROBE);
    std::string got;
    long long deadline = BackendMillis() + 1000;
    CursorReport report;
    while ((report = FindCursorReport(got)).col == 0) {
        long long left = deadline - BackendMillis();
        if (left <= 0) break;
        pollfd p{STDIN_FILENO, POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        char bytes[64];
        ssize_t n = ready > 0 ? read(STDIN_FILENO, bytes, sizeof bytes) : 0;
        if (n <= 0) break;
        got.append(bytes, static_cast<size_t>(n));
    }
    if (report.col) got.erase(report.at, report.len);
    for (size_t i = got.size(); i-- > 0;) ungetch(static_cast<unsigned char>(got[i]));
    if (report.col == 0) return Encoding::UNKNOWN;
    return report.col == 2 ? Encoding::UTF8 : Encoding::BYTES;
}

} // namespace

bool BackendStart() {
    if (display.screen) {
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
    display.screen = screen;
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
    display.metaEscape = strncmp(term, "xterm", 5) == 0;
    if (display.metaEscape) AddReset(META_ESCAPE_RESTORE);
    restore.active = 1;
    InstallSignals();
    atexit(AtExit);
    // Curses sends its own start (alternate screen, keypad, a clear) once;
    // from then on the output layer draws.
    wnoutrefresh(stdscr);
    doupdate();
    // Without a locale the terminal is asked whether it takes UTF-8; one
    // that does not answer may still show it by the keys it sends.
    Encoding encoding = NoLocale() ? AskEncoding() : Encoding::BYTES;
    display.utf8 = encoding == Encoding::UTF8;
    display.typed.utf8 = NoLocale() && encoding != Encoding::BYTES;
    TermOutStart(restore.fd, display.utf8);
    MetaEscape(true);
    if (NoLocale() && !display.utf8) {
        TermOutNotice(NO_LOCALE_NOTICE);
        ReadTyped(-1);
    }
    AskForScreenSize();
    Redraw();
    return true;
}

void BackendStop() {
    if (!restore.active) return;
    restore.active = 0;
    // Curses moves to its bottom row before it leaves the alternate screen,
    // which brings back the shell's own cursor: no move of ours may follow.
    TermOutPlain();
    endwin();
    MetaEscape(false);
}

void BackendPresent(const Cell *cells, int x, int y, bool cursorVisible) {
    memcpy(display.cells, cells, sizeof display.cells);
    display.presented = true;
    display.cx = x;
    display.cy = y;
    display.cursor = cursorVisible;
    if (restore.active) Draw();
}

int BackendReadKey(int timeoutMs) {
    long long deadline = timeoutMs < 0 ? -1 : BackendMillis() + timeoutMs;
    for (;;) {
        long long left = deadline < 0 ? -1 : deadline - BackendMillis();
        if (deadline >= 0 && left < 0) left = 0;
        // Output the terminal has not yet taken is offered again meanwhile.
        if (TermOutCatchUp() && (left < 0 || left > 50)) left = 50;
        int key = KeyOf(ReadTyped(static_cast<int>(left)));
        if (key == 27) key = EscapeOrAlt();
        // Keys typed blind while the screen cannot be shown are dropped,
        // all that wait at once, so that a resize behind them is seen now.
        if (key >= 0 && !display.tooSmall) return key;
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
    TermOutPlain();
    def_prog_mode();
    restore.suspended = 1;
    restore.active = 0;
    endwin();
    MetaEscape(false);
}

bool BackendForeground(pid_t pgid) {
    if (!display.screen) return false;
    restore.child = pgid;
    return SetForeground(pgid > 0 ? pgid : getpgrp());
}

void BackendResume() {
    if (!display.screen || restore.active) return;
    Reenter();
}
