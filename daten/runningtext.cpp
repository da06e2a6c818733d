// The running text: the exercise text runs as a ticker along the middle
// row of the text window at a set speed while the learner types along.
// Steps keep a schedule on the monotonic clock, and a key is taken the
// moment it comes, between steps.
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
// The most one return to the set speed changes the step by, so that the
// speed PgUp or PgDn gave comes back a little at a time.
constexpr long long MaxCorrection = 2;
// When the step delay first goes back to the set speed's, and how often
// after that, on the schedule's own clock.
constexpr long long FirstReturnMs = 5000;
constexpr long long ReturnEveryMs = 2000;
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
    int t, lastt;
    long long due;          // when the current step ends, in ms
    long long returnAt;     // when the step delay next goes back to the set one
    int keys, keysUmschalt; // keystrokes presented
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

// The step delay of the set speed: a character stays in its place as
// many steps as it takes keystrokes, and space + 1 steps at that.
long long SetSpeedStep(const Lauf &z) { return 60000 / TheSettings.AnschlaegeLauf / (z.space + 1); }

// Brings the step delay back to the set speed's after PgUp or PgDn, a
// little at a time. The schedule on the monotonic clock keeps the rate
// exact by itself; counting keystrokes against steps instead (as the
// ticker once did) ran slow in its first half minute by up to a tenth,
// depending on where in a wall-clock second it was started.
void ReturnToSetSpeed(Lauf &z) {
    SetStopTime(z, std::clamp(SetSpeedStep(z), z.stoptime / MaxCorrection, z.stoptime * MaxCorrection));
    z.returnAt += ReturnEveryMs;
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

// Counts a presented character: its keystrokes are its weight.
void Presented(Lauf &z, int c) {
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
        // step. It is presented like every other one, so its keystrokes
        // weigh the step too; left out, the ticker ran fast by one
        // keystroke a line.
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
    if (now - z.due > StallMs) z.returnAt = z.due = now;
    if (now >= z.returnAt) ReturnToSetSpeed(z);
    z.t = Seconds(TheAttempt.StartZeit);
    if (z.t > z.lastt) {
        z.lastt = z.t;
        ShowTextStatus(z.t);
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
    z.space = TheSettings.AnschlaegeLauf > 200 ? 1 : 0;
    SetStopTime(z, SetSpeedStep(z));
    z.beginningspace = SHOWLEN * 2 / 3;
    TheAttempt.StartZeit = Zeit();
    ClearLauf();
    z.t = z.lastt = Seconds(TheAttempt.StartZeit);
    z.due = ConsoleMillis();
    z.returnAt = z.due + FirstReturnMs;
    z.weight = 1;
    // The text's first character is at the edge when the text has come in,
    // without being presented: counted here, its Shift gives the next
    // character its time, as every later one's does.
    if (const char *first = LineText(z.laufline); *first)
        CountStroke(static_cast<unsigned char>(*first), z.keys, z.keysUmschalt);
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
