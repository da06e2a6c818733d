// A small program that drives the console and the requesters in a real
// terminal, for the end-to-end tests. The first argument picks a scene:
//   request  a message box; shows the chosen button's number afterwards
//   string   an input box; shows the key that ended it and the code page
//            437 codes of the text
//   keys     shows the code of every key; q ends normally, x calls exit(3),
//            a aborts, k runs a command on the suspended screen
//   glyphs   all 256 code page 437 bytes and a row of colour samples
//   typing   echoes typed characters with a keystroke counter in the
//            bottom row, as a typing exercise does; Escape ends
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

// Shows a key and its scan code, if any, at the end of the log.
void LogKey(std::string &log, int k) {
    char one[16];
    if (k == 0) snprintf(one, sizeof one, "0,%d ", getch());
    else snprintf(one, sizeof one, "%d ", k);
    log += one;
    if (log.size() > 800) log.erase(0, log.size() - 800);
    textcolor(7);
    gotoxy(1, 4);
    cputs(log.c_str());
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
        case 'q': clrscr(); ConsoleEnd(); return 0;
        case 'x': exit(3);
        case 'a': abort();
        case 'k': {
            int r = RunCommand("echo KIND-LAEUFT; read x");
            gotoxy(3, 3);
            cprintf("KIND:%d", r);
            break;
        }
        default: LogKey(log, k); break;
        }
    }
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

int TypingScene() {
    textcolor(7);
    textbackground(0);
    clrscr();
    gotoxy(1, 3);
    cputs("Tippen Sie:");
    int count = 0, x = 1;
    for (;;) {
        textbackground(1);
        textcolor(14);
        gotoxy(2, 25);
        cprintf("Anschl\x84ge: %4d", count);
        textcolor(7);
        textbackground(0);
        gotoxy(x, 5);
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
    if (!strcmp(scene, "glyphs")) return GlyphsScene();
    if (!strcmp(scene, "typing")) return TypingScene();
    fprintf(stderr, "usage: conio_demo request|string|keys|glyphs|typing\n");
    return 64;
}
