// The running text: the exercise text runs as a ticker along the middle
// row of the text window at a set speed while the learner types along;
// the ticker measures its own rate against the clock and corrects its
// step delay. Steps keep a schedule on the monotonic clock, and a key is
// taken the moment it comes, between steps.
#include "runningtext.h"

#include <algorithm>
#include <cstring>

#include "attempt.h"
#include "cells.h"
#include "colours.h"
#include "console.h"
#include "counters.h"
#include "evaluation.h"
#include "exercise.h"
#include "keytally.h"
#include "mainscreen.h"
#include "request.h"
#include "settings.h"
#include "texts.h"
#include "velmor20.h"

namespace {

// The longest step: the delay of the platform this trainer comes from
// took a 16-bit count.
constexpr long long MaxStopTime = 65535;
// The shortest step: far faster than anyone reads, and long enough that
// PgDn (times 10/7) always makes it longer again.
constexpr long long MinStopTime = 10;
// The most one calibration changes the step by: a stall (a suspended
// machine) must not throw the speed far off.
constexpr long long MaxCorrection = 2;
// A step later than this is a stall, not a busy moment.
constexpr long long StallMs = 2000;

// The state of one run.
struct Lauf {
    int laufline, laufpos;
    int beginningspace;
    int space;
    long long stoptime;
    int typeline, typepos;
    int wortfehler;
    int umschalt;
    int anschlan, umschaltan, deltaan;
    int t, lastt, deltat;
    long long due;          // when the current step ends, in ms
    long long testMs;       // the last calibration
    // Steps made, each weighed by the keystrokes of the character it
    // shows, and keystrokes presented, since the text began to move.
    long long steps;
    int keys, keysUmschalt;
    int weight;             // keystrokes of the character last presented
    int keypos;
    int ok;
    int flag_min10;
};

void SetStopTime(Lauf &z, long long ms) { z.stoptime = std::clamp(ms, MinStopTime, MaxStopTime); }

// The speed from the settings (choice 4 is 120 A/min). False when the
// learner declines to go on without one.
bool ReadSpeed() {
    int k = ChoiceOrAssume(SpeedChoice(), "\n  Laufschrift-Tempo nicht eingestellt,  \n  Ich nehme 120 A/min an.  \n\n", 4);
    if (k == 0) return false;
    TheSettings.AnschlaegeLauf = SpeedOfChoice(k);
    return true;
}

// Sets the step delay from the keystrokes presented per weighed step so
// far. A character stays in its place as many step delays as it takes
// keystrokes, so the rate of keystrokes is the set one in every stretch
// of the text; the calibration brings the delay back there after PgUp or
// PgDn, a little at a time.
void Calibrate(Lauf &z, long long now) {
    if (z.steps <= 0 || z.keys <= 0) return;
    long long want = static_cast<long long>(TheSettings.AnschlaegeLauf) * z.steps;
    long long step = (60000LL * z.keys + want / 2) / want;
    SetStopTime(z, std::clamp(step, z.stoptime / MaxCorrection, z.stoptime * MaxCorrection));
    z.testMs = now;
    z.deltat += 2;
    z.deltaan = 1;
}

// Completes the typed line: its errors join the total. The running text
// has no free writing, so storing the line shows nothing.
void StoreTypedLine() {
    TheAttempt.SummeFehler += TheAttempt.Fehler;
    TheAttempt.Fehler = 0;
    CutAt(TheAttempt.EinPos);
    StoreLine(TheAttempt.EinZeile);
    TheAttempt.EinPos = 0;
}

void SpeedKey(Lauf &z) {
    int scan = getch();
    if (scan == SC_PGUP) SetStopTime(z, z.stoptime * 7 / 10);
    else if (scan == SC_PGDN) SetStopTime(z, z.stoptime * 10 / 7);
    Colors(Scheme().ActFG, Scheme().ActBG);
    gotoxy(1, 1);
    cprintf("Delay %3lld ", z.stoptime);
}

// What a typed key shows: whether it was an error, whether the full row
// is cleared first, and the column it goes to.
struct TypedShown {
    bool error, clearRow;
    int column;
};

// The rules for a key typed at now (ms): counted, compared with the text at
// the typing position, marked when wrong, the line stored at its end.
// Nothing drawn.
TypedShown TakeTypedKey(Lauf &z, int c, long long now) {
    bool stored = StoreChar(TheAttempt.EinPos, c);
    if (stored) ++TheAttempt.EinPos;
    CountStroke(c, TheAttempt.Anschlaege, z.umschalt);

    const char *line = LineText(z.typeline);
    bool lineEnd = z.typepos >= static_cast<int>(strlen(line));
    TallyKey(lineEnd ? ' ' : static_cast<unsigned char>(line[z.typepos]), c, now);
    bool error = false;
    if (lineEnd) {
        error = c != ' ' && z.wortfehler == 1;
    } else if (c != static_cast<unsigned char>(line[z.typepos]) && z.wortfehler == 1) {
        error = true;
        z.wortfehler = 0;
    }
    if (error) {
        ++TheAttempt.Fehler;
        int p = TheAttempt.EinPos - 1;
        if (stored && MarkError(p)) TheAttempt.EinPos = p + 1;
    }
    if (c == ' ') z.wortfehler = 1;

    if (lineEnd) {
        StoreTypedLine();
        z.typeline = NextLine(z.typeline);
        z.typepos = 0;
    } else {
        ++z.typepos;
    }

    // A full row is cleared from its start before the key goes there.
    bool clearRow = z.keypos >= SHOWLEN;
    if (clearRow) z.keypos = 0;
    return {error, clearRow, z.keypos++};
}

void TypedKey(Lauf &z, int c) {
    TypedShown shown = TakeTypedKey(z, c, ConsoleMillis());
    if (shown.clearRow) {
        InputColours();
        gotoxy(SHOWATX, SHOWLINE);
        for (int k = 0; k < SHOWLEN; ++k) putch(' ');
    }
    if (shown.error) ErrorColours();
    else InputColours();
    gotoxy(SHOWATX + shown.column, SHOWLINE);
    EchoKey(c);
}

// The terminal's cursor waits where the next typed key will show.
void CursorToTyping(const Lauf &z) { gotoxy(SHOWATX + std::min(z.keypos, SHOWLEN), SHOWLINE); }

void HandleKey(Lauf &z) {
    int c = getch();
    if (c == 27) {
        z.ok = 0;
        return;
    }
    if (c == 0) {
        SpeedKey(z);
        CursorToTyping(z);
    } else {
        TypedKey(z, c);
    }
}

// Counts a presented character, for the calibration's two measures.
void Presented(Lauf &z, int c) {
    CountStroke(c, z.anschlan, z.umschaltan);
    int before = z.keys;
    CountStroke(c, z.keys, z.keysUmschalt);
    z.weight += z.keys - before;
}

// One character has left the window: the next one is presented.
void MoveTicker(Lauf &z) {
    z.beginningspace = z.space + 1;
    z.weight = 0;
    ++z.laufpos;
    const char *line = LineText(z.laufline);
    bool end = z.laufpos >= static_cast<int>(strlen(line));
    Presented(z, end ? ' ' : static_cast<unsigned char>(line[z.laufpos]));
    if (end) {
        z.laufline = NextLine(z.laufline);
        z.laufpos = 0;
        // The next line's first character reaches the left edge in the same
        // step. It is presented like every other one, so the calibration
        // counts it too; left out, the ticker ran fast by one keystroke a
        // line.
        const char *next = LineText(z.laufline);
        if (*next) Presented(z, static_cast<unsigned char>(*next));
    }
}

void Step(Lauf &z) {
    z.beginningspace -= 1;
    long long now = ConsoleMillis();
    // A step that comes more than StallMs late (the machine stalled) starts
    // the schedule afresh rather than racing to catch up; a shorter delay
    // (a busy machine) is made up by the next steps.
    long long delay = z.stoptime * z.weight;
    if (now - z.due > StallMs) z.due = now;
    if (z.keys > 0) z.steps += z.weight;
    z.t = Seconds(TheAttempt.StartZeit);
    if (z.t > z.lastt) {
        z.lastt = z.t;
        ShowTextStatus(z.t);
        if (now - z.testMs > z.deltat * 1000LL && z.anschlan > z.deltaan) Calibrate(z, now);
    }
    ShowLauf(z.laufline, z.laufpos, z.space, z.beginningspace, z.typeline, z.typepos);
    CursorToTyping(z);
    if (z.flag_min10 && z.t >= 600) {
        z.ok = 0;
    } else {
        z.due += delay;
        while (z.ok && ConsoleKeyBefore(z.due)) HandleKey(z);
    }
    if (z.beginningspace <= 0) MoveTicker(z);
}

} // namespace

int StartLaufschrift() {
    if (TheText.Zeilen <= 0) {
        Request(" Problem ", "\n  Sie m\x81ssen zuerst eine \x9A" "bung laden.  \n\n", " OK ");
        return 0;
    }
    if (TheText.Zeilen == 1) {
        Request(" Problem ", "\n  Sie k\x94nnen die Laufschrift-\x9A" "bung  \n  nicht mit einem leeren Text\n  durchf\x81hren\n\n",
                " OK ");
        return 0;
    }
    if (!ReadSpeed()) return 0;

    Lauf z{};
    z.flag_min10 = SwitchOn(Switch::TenMinutes);
    ShowName(BOTTOM_EXERCISE);
    z.laufline = z.typeline = TheText.AktZeile;
    z.ok = 1;
    z.wortfehler = 1;
    TheAttempt.Anschlaege = TheAttempt.SummeFehler = TheAttempt.Fehler = 0;
    ResetTally(ConsoleMillis());
    int savedBefore = TheSession.Saved;
    TheSession.Saved = 0;
    TheAttempt.EinPos = 0;
    TheAttempt.EinZeile[0] = 0;
    FreeLines(TheAttempt.EinZeilen);
    TheAttempt.EinZeilen = nullptr;
    z.deltat = 4;
    z.space = TheSettings.AnschlaegeLauf > 200 ? 1 : 0;
    SetStopTime(z, 60000 / TheSettings.AnschlaegeLauf / (z.space + 1));
    z.beginningspace = SHOWLEN * 2 / 3;
    z.anschlan = z.deltaan = z.beginningspace / (z.space + 1);
    TheAttempt.StartZeit = Zeit();
    ClearLauf();
    z.t = z.lastt = Seconds(TheAttempt.StartZeit);
    z.due = z.testMs = ConsoleMillis();
    z.weight = 1;
    ShowTextStatus(z.t);

    while (z.ok) Step(z);

    if (TheAttempt.EinPos > 0) StoreTypedLine();
    // An exercise without a result leaves nothing new to save.
    if (!Auswertung(1)) TheSession.Saved = savedBefore;
    return 0;
}

void ClearLauf() {
    Colors(Scheme().TextFG, Scheme().TextBG);
    for (int row = SHOWATY; row <= SHOWATY + 2 * DELTALINES; ++row) {
        if (row == SHOWATY + DELTALINES) continue;
        gotoxy(SHOWATX, row);
        for (int k = 0; k < SHOWLEN; ++k) putch(' ');
    }
    InputColours();
    gotoxy(SHOWATX, SHOWLINE);
    for (int k = 0; k < SHOWLEN; ++k) putch(' ');
}

void ShowLauf(int line, int n, int spaces, int beginningspace, int typeline, int typepos) {
    const ColourScheme &c = Scheme();
    Colors(c.ActFG, c.ActBG);
    gotoxy(SHOWATX, SHOWATY + DELTALINES);
    // Only the first cell that stands for the next position to type gets the
    // marker: a short text can show that position more than once.
    int marker = -1;
    int written = 0;
    if (line < 0 || line >= TheText.Zeilen) {
        for (; written < SHOWLEN; ++written) putch(' ');
    } else {
        for (; written < std::min(beginningspace, SHOWLEN); ++written) putch(' ');
        const char *s = LineText(line);
        int k = std::min(n, static_cast<int>(strlen(s)));
        while (written < SHOWLEN) {
            if (marker < 0 && line == typeline && k == typepos) marker = written;
            if (s[k]) {
                putch(static_cast<unsigned char>(s[k]));
                ++k;
            } else {
                putch(' ');
                line = NextLine(line);
                s = LineText(line);
                k = 0;
            }
            ++written;
            for (int b = 0; b < spaces && written < SHOWLEN; ++b, ++written) putch(' ');
        }
    }
    if (marker > 0) {
        Colors(c.InputFG, c.TextBG);
        gotoxy(SHOWATX, SHOWATY + DELTALINES + 1);
        for (int k = 0; k < SHOWLEN; ++k) putch(k == marker ? '~' : ' ');
        Colors(c.ActFG, c.ActBG);
    }
}
