// The main screen: its rows drawn whole or one by one, and the learner's
// name asked at start-up.
#include "mainscreen.h"

#include <cstring>

#include "attempt.h"
#include "colours.h"
#include "console.h"
#include "counters.h"
#include "exercise.h"
#include "keyboard.h"
#include "mainmenu.h"
#include "menue.h"
#include "request.h"
#include "settings.h"
#include "texts.h"
#include "velmor20.h"

namespace {

// Writes the first n characters of s. A control byte, which a file name
// may hold here, takes its column as a blank instead of moving the cursor.
void PutCells(const char *s, int n) {
    for (int i = 0; i < n && s[i]; ++i) EchoKey(static_cast<unsigned char>(s[i]));
}

// The name goes into result files, printouts and configuration headers:
// a control byte (Ctrl-Z ends a DOS text, a line break starts a key)
// has no place there.
void DropControls(char *s) {
    char *out = s;
    for (; *s; ++s)
        if (static_cast<unsigned char>(*s) >= ' ' && *s != 127) *out++ = *s;
    *out = 0;
}

} // namespace

void Redraw(int mode) {
    textbackground(Scheme().ScreenBG);
    clrscr();
    DrawKB();
    ShowText();
    ShowEinZeile();
    ShowName(mode);
    if (TheSettings.Flags & FL_RULER) ShowPositionMarks();
    if (HauptMenue) ShowMenuBar(HauptMenue, 0);
}

void ShowName(int mode) {
    static const char *const hints[] = {"                   ", "(Men\x81 mit ESC)     ", "(Abbrechen mit ESC)"};
    if (mode < BOTTOM_PLAIN || mode > BOTTOM_EXERCISE) return;
    Colors(MENU_TEXT_COLOR, MENU_BACKGROUND_COLOR);
    gotoxy(1, 25);
    cputs(hints[mode - BOTTOM_PLAIN]);
    int f = TheText.TextZeile ? static_cast<int>(strlen(TheText.AktText)) : 0;
    int u = static_cast<int>(strlen(TheSession.UserName));
    int r = 60;
    if (f > 0) {
        int p = f + u + 2 < 60 ? (60 - f - u) / 2 : 1;
        // A text name too long for the row is cut where the row ends.
        int shown = f < 60 - 2 * p ? f : 60 - 2 * p;
        cprintf("%*s", p, "");
        PutCells(TheText.AktText, shown);
        cprintf("%*s", p, "");
        r = 60 - shown - 2 * p;
    }
    if (r >= u) {
        cprintf("%*s", r - u, "");
        PutCells(TheSession.UserName, u);
    } else {
        PutCells(TheSession.UserName, r);
    }
}

void ShowEinZeile() { ShowTypedLine(TheAttempt.EinZeile); }

void ShowTypedLine(const char *line) {
    InputColours();
    gotoxy(SHOWATX, SHOWLINE);
    int col = 0;
    for (const char *p = line; *p && col < SHOWLEN; ++p) {
        if (*p == ERR_START) ErrorColours();
        else if (*p == ERR_END) InputColours();
        else {
            // A wrong Return stays in the line; written as it stands it
            // would send the cursor back to column 1.
            EchoKey(static_cast<unsigned char>(*p));
            ++col;
        }
    }
    for (; col < SHOWLEN; ++col) putch(' ');
}

void ShowPositionMarks() {
    Colors(Scheme().MarksFG, Scheme().ScreenBG);
    for (int p = 5; p < SHOWLEN; p += 5) {
        if (p % 10 == 0) {
            gotoxy(SHOWATX + p - 2, SHOWLINE + 1);
            cprintf("%d^0", p / 10);
        } else {
            gotoxy(SHOWATX + p - 1, SHOWLINE + 1);
            putch('^');
        }
    }
}

void ShowTextStatus(int t) {
    const ColourScheme &s = Scheme();
    Colors(s.StatusFG, s.StatusBG);
    gotoxy(1, 1);
    cprintf("%80s", "");
    gotoxy(1, 1);
    cputs("Text abschreiben!  ");
    textcolor(s.StatusEsc);
    cputs("ESC ");
    textcolor(s.StatusFG);
    cputs("Abbrechen  ");
    gotoxy(39, 1);
    textcolor(s.StatusCounters);
    cprintf("Zeit:%s Anschl\x84ge: %s Fehler:%s S%s", CounterField(t, TIME_MIN, TIME_MAX).c_str(),
            CounterField(TheAttempt.Anschlaege, STROKES_MIN, STROKES_MAX).c_str(),
            CounterField(TheAttempt.Fehler, ERRORS_MIN, ERRORS_MAX).c_str(),
            CounterField(TheAttempt.SummeFehler, TOTAL_MIN, TOTAL_MAX).c_str());
}

std::string CounterField(int value, int minWidth, int maxWidth) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) > maxWidth) s = std::string(maxWidth - 1, '9') + "+";
    if (static_cast<int>(s.size()) < minWidth) s.insert(0, minWidth - s.size(), ' ');
    return s;
}

int GetName() {
    const char *prompt = "\n  Bitte geben Sie Name, Vorname und Klasse ein:  \n\n";
    StringRequest("", prompt, TheSession.UserName, sizeof TheSession.UserName);
    DropControls(TheSession.UserName);
    while (strlen(TheSession.UserName) < 5) {
        Request(" Hinweis ", "\n  Sie m\x81ssen mindestens 5 Zeichen eingeben  \n\n", " OK ");
        StringRequest(" Nochmal: ", prompt, TheSession.UserName, sizeof TheSession.UserName);
        DropControls(TheSession.UserName);
    }
    ShowName(BOTTOM_PLAIN);
    return static_cast<int>(strlen(TheSession.UserName));
}

void EchoKey(int c) { putch(c >= 32 || c == 21 ? c : ' '); }

void ShowLeftOut(int n) {
    if (n == 0) return;
    ErrorColours();
    // The marks stay within the input row whatever the position.
    for (int k = 0; k < n && wherex() < SHOWATX + SHOWLEN; ++k) putch('_');
}
