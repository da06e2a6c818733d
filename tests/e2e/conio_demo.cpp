// A small program that drives the console and the requesters in a real
// terminal, for the end-to-end tests. The first argument picks a scene:
//   request  a message box; shows the chosen button's number afterwards
//   string   an input box; shows the key that ended it and the code page
//            437 codes of the text
//   keys     shows the code of every key; Q ends normally, X calls exit(3),
//            A aborts, S faults on memory, K runs a command on the
//            suspended screen
//   crash    the keys scene with a handler of its own for SIGSEGV, set
//            before the console starts, as a sanitizer sets one
//   glyphs   all 256 code page 437 bytes and a row of colour samples
//   typing   echoes typed characters with a keystroke counter in the
//            bottom row, as a typing exercise does; Escape ends
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "console.h"
#include "platform.h"
#include "request.h"

namespace {

// Waits for one more key so that the test can read the result, then ends.
int Finish() {
    getch();
    ConsoleEnd();
    return 0;
}

int RequestScene() {
    gotoxy(1, 1);
    cputs("HINTERGRUND");
    int r = Request(" Titel ", "\n  Hallo Welt  \n\n", " OK | Abbrechen ");
    textcolor(7);
    textbackground(0);
    gotoxy(1, 2);
    cprintf("ERGEBNIS:%d", r);
    return Finish();
}

int StringScene() {
    char buf[40] = "";
    int r = StringRequest(" Eingabe ", "\n  Bitte etwas eingeben:       \n\n", buf, sizeof buf);
    textcolor(7);
    textbackground(0);
    gotoxy(1, 1);
    cprintf("ENDE:%d", r);
    gotoxy(1, 2);
    cputs("CODES:");
    for (const char *p = buf; *p; ++p) cprintf(" %02X", static_cast<unsigned char>(*p));
    cputs(" .");
    return Finish();
}

// Appends a key and its scan code, if any, to the log, which fills rows 4
// to 23 inside the frame, so that a test reads it as one string.
void LogKey(std::string &log, int k) {
    constexpr int width = SCREEN_W - 4, rows = 20;
    char one[16];
    if (k == 0) snprintf(one, sizeof one, "0,%d ", getch());
    else snprintf(one, sizeof one, "%d ", k);
    log += one;
    if (log.size() > width * rows) log.erase(0, log.size() - width * rows);
    textcolor(7);
    for (int r = 0; r < rows; ++r) {
        gotoxy(3, 4 + r);
        cprintf("%-*.*s", width, width, r * width < static_cast<int>(log.size()) ? log.c_str() + r * width : "");
    }
}

int KeysScene() {
    _setcursortype(0);
    textcolor(15);
    textbackground(0);
    clrscr();
    Border(" Tasten ", 1, 1, SCREEN_W, SCREEN_H);
    gotoxy(3, 2);
    cprintf("BEREIT PID:%d", static_cast<int>(getpid()));
    std::string log;
    for (;;) {
        int k = getch();
        switch (k) {
        case 'Q': clrscr(); ConsoleEnd(); return 0;
        case 'X': exit(3);
        case 'A': abort();
        case 'S': {
            // Read at run time, so that no compiler sees the address.
            volatile uintptr_t unmapped = 16;
            *reinterpret_cast<volatile int *>(unmapped) = 0;
            break;
        }
        case 'K': {
            int r = RunCommand("echo KIND-LAEUFT; read x");
            gotoxy(3, 3);
            cprintf("KIND:%d", r);
            break;
        }
        default: LogKey(log, k); break;
        }
    }
}

// Ends with status 42 after a word on standard error, so that a test sees
// that the signal reached it.
void EarlierHandler(int) {
    const char word[] = "FRUEHERER HANDLER\n";
    ssize_t ignored = write(STDERR_FILENO, word, sizeof word - 1);
    (void)ignored;
    _exit(42);
}

int CrashScene() {
    struct sigaction sa {};
    sa.sa_handler = EarlierHandler;
    sigaction(SIGSEGV, &sa, nullptr);
    return KeysScene();
}

int GlyphsScene() {
    _setcursortype(0);
    for (int c = 0; c < 256; ++c) {
        gotoxy(1 + c % 32, 2 + c / 32);
        putch(c);
    }
    // Putch acts on 7, 8, 10 and 13; puttext shows their glyphs.
    for (int c : {7, 8, 10, 13}) {
        unsigned char cell[2] = {static_cast<unsigned char>(c), 0x07};
        puttext(1 + c, 2, 1 + c, 2, cell);
    }
    const unsigned char samples[] = {0x07, 0x14, 0x1E, 0x06, 0x4F, 0x70, 0x8A, 0x09, 0x0C};
    for (size_t i = 0; i < sizeof samples; ++i) {
        unsigned char cell[4] = {'A', samples[i], 'B', samples[i]};
        puttext(1 + 3 * i, 12, 2 + 3 * i, 12, cell);
    }
    return Finish();
}

// Colours and places as in a typing exercise: the counter on a light grey
// status row, the typed characters yellow on blue further down.
int TypingScene() {
    textcolor(3);
    textbackground(3);
    clrscr();
    textbackground(7);
    textcolor(0);
    cputs("Text abschreiben!");
    int count = 0, x = 5;
    for (;;) {
        textbackground(7);
        textcolor(1);
        gotoxy(39, 1);
        cprintf("Anschl\x84ge: %4d", count);
        textbackground(1);
        textcolor(14);
        gotoxy(x, 22);
        int k = getch();
        if (k == 27) break;
        if (k == 0) {
            getch();
            continue;
        }
        if (x < SCREEN_W) {
            putch(k);
            ++x;
        }
        ++count;
    }
    ConsoleEnd();
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    const char *scene = argc > 1 ? argv[1] : "";
    if (!strcmp(scene, "request")) return RequestScene();
    if (!strcmp(scene, "string")) return StringScene();
    if (!strcmp(scene, "keys")) return KeysScene();
    if (!strcmp(scene, "crash")) return CrashScene();
    if (!strcmp(scene, "glyphs")) return GlyphsScene();
    if (!strcmp(scene, "typing")) return TypingScene();
    fprintf(stderr, "usage: conio_demo request|string|keys|crash|glyphs|typing\n");
    return 64;
}
