// The typing exercise: the learner copies the text line by line while
// every key is compared, counted and marked; too many errors in a line
// make it (or its whole block of repetitions) start again.
#include "typing.h"

#include <algorithm>
#include <cstring>

#include "attempt.h"
#include "colours.h"
#include "console.h"
#include "counters.h"
#include "courseview.h"
#include "evaluation.h"
#include "exercise.h"
#include "keyboard.h"
#include "keyhint.h"
#include "keytally.h"
#include "mainscreen.h"
#include "request.h"
#include "settings.h"
#include "texts.h"
#include "typingcore.h"
#include "velmor20.h"

namespace {

// Reads the error limit and the repetitions. False when the learner
// declines to go on without them.
bool ReadLimits() {
    int max = ChoiceOrAssume(MaxErrorsChoice(), "\n  Maximale Fehler nicht eingestellt,  \n  Ich nehme 0 Fehler an.  \n\n", 1);
    if (max == 0) return false;
    TheSettings.MaxFehler = max - 1;
    int rpt = ChoiceOrAssume(RepeatsChoice(), "\n  Zeilenwiederholungen nicht eingestellt,  \n  Ich nehme 0 an.  \n\n", 1);
    if (rpt == 0) return false;
    TheSettings.RptZeilen = rpt - 1;
    return true;
}

void ColoursCounters(const TypingRun &r) {
    Colors(r.fg, r.bg);
}


void ShowTimeAndStrokes(const TypingRun &r) {
    gotoxy(39, 1);
    ColoursCounters(r);
    cprintf("Zeit:%s Anschl\x84ge: %s", CounterField(r.t, TIME_MIN, TIME_MAX).c_str(),
            CounterField(TheAttempt.Anschlaege, STROKES_MIN, STROKES_MAX).c_str());
    InputColours();
}

// The error counters of row 1: n in the line, total in all.
void ShowErrors(const TypingRun &r, int n, int total) {
    gotoxy(65, 1);
    ColoursCounters(r);
    cprintf("Fehler: %s S%s", CounterField(n, ERRORS_MIN, ERRORS_MAX).c_str(),
            CounterField(total, TOTAL_MIN, TOTAL_MAX).c_str());
    InputColours();
}

// Waits for a key the exercise takes; extended keys and other control
// codes are dropped.
int ReadKey() {
    for (;;) {
        int c = getch();
        if (c == 0) {
            getch();
            continue;
        }
        if (c >= 32 || c == 27 || c == 8 || c == 21 || c == 13) return c;
    }
}

// Shows what a key did, in the order the rules found it.
void Show(const TypingRun &r, const KeyOutcome &o) {
    for (const Shown &s : o.shown) {
        switch (s.kind) {
        case Shown::Echo: EchoKey(s.n); break;
        case Shown::PlainEcho:
            InputColours();
            EchoKey(s.n);
            break;
        case Shown::ErrorEcho:
            ErrorColours();
            EchoKey(s.n);
            break;
        case Shown::Rubout: cputs("\b \b"); break;
        case Shown::Beep: putch(7); break;
        case Shown::LeftOut: ShowLeftOut(s.n); break;
        case Shown::Errors: ShowErrors(r, s.n, s.total); break;
        case Shown::Lines: ShowLastLines(TheAttempt.EinZeilen); break;
        case Shown::TypedLine:
            ShowTypedLine(s.line.c_str());
            if (s.n >= 0) gotoxy(SHOWATX + s.n, SHOWLINE);
            break;
        }
    }
}

// One key of the exercise: the counters and the hint drawn, the key read
// and taken by the rules, and what it did shown.
KeyResult KeyStroke(TypingRun &r) {
    ShowTimeAndStrokes(r);
    if (r.hint) {
        ShowKeyHint(Expected(r));
        InputColours();
    }
    gotoxy(SHOWATX + std::min(r.i, SHOWLEN - 1), SHOWLINE);
    int t = Seconds(TheAttempt.StartZeit);
    int c = ReadKey();
    KeyOutcome o = TakeKey(r, c, t, ConsoleMillis());
    Show(r, o);
    return o.result;
}

// The comparison of the correction mode over the first l typed characters;
// its errors join the total.
void CompareTyped(int l) {
    ZaehleFehler(TheText.AktZeile, l);
    TheAttempt.SummeFehler += TheAttempt.Fehler;
    TheAttempt.EinPos = static_cast<int>(strlen(TheAttempt.EinZeile));
}

// Records the finished attempt. False when it failed and must be typed
// again (in block mode from the first repetition on).
bool LineEnd(TypingRun &r) {
    CutAt(TheAttempt.EinPos);
    bool passed = true;
    if (r.flag_korr && !r.flag_leer) {
        CompareTyped(static_cast<int>(strlen(TheAttempt.EinZeile)));
        if (!r.flag_ab && TheAttempt.Fehler > TheSettings.MaxFehler) {
            passed = false;
            if (r.flag_block) r.rpt = 0;
            TheAttempt.Fehler = 0;
        }
    }
    CutAt(TheAttempt.EinPos);
    AppendLine(TheAttempt.EinZeile);
    return passed;
}

void EndExercise(const TypingRun &r) {
    if (r.flag_korr && !r.flag_leer) CompareTyped(TheAttempt.EinPos);
    CutAt(TheAttempt.EinPos);
    AppendLine(TheAttempt.EinZeile);
    // An exercise without a result leaves nothing new to save.
    if (!Auswertung(0)) TheSession.Saved = r.savedBefore;
    TheAttempt.EinZeile[0] = 0;
}

// Types every repetition of the current line. False once the exercise ends.
bool TypeLine(TypingRun &r) {
    r.text = LineText(TheText.AktZeile);
    if (r.flag_leer) {
        r.l = 1000;
    } else {
        r.l = static_cast<int>(strlen(r.text));
        ShowText();
    }
    for (r.rpt = 0; r.rpt <= TheSettings.RptZeilen;) {
        r.t = Seconds(TheAttempt.StartZeit);
        ShowTextStatus(r.t);
        TheAttempt.EinZeile[0] = 0;
        ShowEinZeile();
        gotoxy(SHOWATX, SHOWLINE);
        r.wortfehler = TheAttempt.Fehler = r.i = TheAttempt.EinPos = 0;
        KeyResult k;
        while ((k = KeyStroke(r)) == KeyResult::Next) {}
        if (k == KeyResult::Stop) {
            EndExercise(r);
            return false;
        }
        if (LineEnd(r)) ++r.rpt;
    }
    return true;
}

} // namespace

int StartText(int) {
    if (TheText.Zeilen < 1) {
        Request(" Problem ", "\n  Sie m\x81ssen zuerst eine \x9A" "bung laden.  \n\n", " OK ");
        return 0;
    }
    if (!ReadLimits()) return 0;

    TypingRun r{};
    r.flag_leer = TheText.Zeilen == 1;
    TheSettings.CRTaste = ReturnEndsLine();
    r.flag_ab = SwitchOn(Switch::CopyOnly);
    r.flag_block = SwitchOn(Switch::Block);
    r.flag_korr = SwitchOn(Switch::Correction);
    r.flag_min10 = SwitchOn(Switch::TenMinutes);

    ShowName(BOTTOM_EXERCISE);
    TheAttempt.Anschlaege = TheAttempt.Fehler = TheAttempt.SummeFehler = TheAttempt.EinPos = 0;
    ResetTally(ConsoleMillis());
    r.hint = KeyHintOn() && Keyboard > 0;
    ShowTextStatus(0);
    gotoxy(SHOWATX, SHOWLINE);
    InputColours();
    FreeLines(TheAttempt.EinZeilen);
    TheAttempt.EinZeilen = nullptr;
    TheAttempt.StartZeit = Zeit();
    r.savedBefore = TheSession.Saved;
    TheSession.Saved = 0;
    r.fg = Scheme().StatusCounters;
    r.bg = Scheme().StatusBG;

    while (TypeLine(r)) {
        // A lesson of the course ends after its last line; any other text
        // starts again from the top.
        if (CourseRunEnds(TheText.AktZeile, TheText.Zeilen)) {
            EndExercise(r);
            break;
        }
        TheText.AktZeile = NextLine(TheText.AktZeile);
    }
    if (r.hint) ShowKeyHint(0);
    return 0;
}
