// The typing exercise: the learner copies the text line by line while
// every key is compared, counted and marked; too many errors in a line
// make it (or its whole block of repetitions) start again.
#include "typing.h"

#include <cstring>

#include "attempt.h"
#include "colours.h"
#include "console.h"
#include "counters.h"
#include "evaluation.h"
#include "exercise.h"
#include "keyboard.h"
#include "keyhint.h"
#include "keytally.h"
#include "mainscreen.h"
#include "request.h"
#include "settings.h"
#include "texts.h"
#include "velmor20.h"

namespace {

// The settings and the position of one run.
struct Run {
    int flag_ab, flag_block, flag_korr, flag_min10, flag_leer;
    const char *text;  // the current text line
    int l;             // its length; 1000 in free writing
    int i;             // typing position in the text line and the input row
    int rpt;
    int wortfehler;
    int umschalt;
    int t;
    int fg, bg;        // colours of the counters on row 1
    int savedBefore;   // Saved as the exercise found it
    bool hint;         // the next key shows on the keyboard picture
};

enum class KeyResult { Next, LineEnd, Stop };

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

void ColoursCounters(const Run &r) {
    Colors(r.fg, r.bg);
}


void ShowTimeAndStrokes(const Run &r) {
    gotoxy(39, 1);
    ColoursCounters(r);
    cprintf("Zeit:%s Anschl\x84ge: %s", CounterField(r.t, TIME_MIN, TIME_MAX).c_str(),
            CounterField(TheAttempt.Anschlaege, STROKES_MIN, STROKES_MAX).c_str());
    InputColours();
}

void ShowErrors(const Run &r) {
    gotoxy(65, 1);
    ColoursCounters(r);
    cprintf("Fehler: %s S%s", CounterField(TheAttempt.Fehler, ERRORS_MIN, ERRORS_MAX).c_str(),
            CounterField(TheAttempt.SummeFehler, TOTAL_MIN, TOTAL_MAX).c_str());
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

// Free writing at the last column: what follows the last blank goes on in
// a fresh line, the rest is stored as a finished one.
void WrapLine(Run &r) {
    int b = TheAttempt.EinPos - 1;
    while (b >= 1 && TheAttempt.EinZeile[b] != ' ') --b;
    CutAt(TheAttempt.EinPos);
    if (b >= 1) {
        TheAttempt.EinZeile[b] = 0;
        AppendLine(TheAttempt.EinZeile);
        int rest = TheAttempt.EinPos - b - 1;
        memmove(TheAttempt.EinZeile, TheAttempt.EinZeile + b + 1, rest + 1);
        TheAttempt.EinPos = r.i = rest;
    } else {
        AppendLine(TheAttempt.EinZeile);
        TheAttempt.EinZeile[0] = 0;
        TheAttempt.EinPos = r.i = 0;
    }
    ShowEinZeile();
    gotoxy(SHOWATX + r.i, SHOWLINE);
}

void Backspace(Run &r) {
    if (r.flag_korr && TheAttempt.EinPos > 0) {
        cputs("\b \b");
        TheAttempt.Anschlaege -= 2 + Umgeschalten(TheAttempt.EinZeile[TheAttempt.EinPos - 1]);
        r.i = r.i - 2 < -1 ? -1 : r.i - 2;
        TheAttempt.EinPos = TheAttempt.EinPos - 2 < -1 ? -1 : TheAttempt.EinPos - 2;
    } else {
        // Undone by the step after every key: the Backspace changes nothing.
        --r.i;
        --TheAttempt.EinPos;
        --TheAttempt.Anschlaege;
    }
}

// A wrong key without correction mode: realign on separators, count at
// most one error per word on text lines, and start the line again once
// the errors pass the limit.
void WrongKey(Run &r, int c) {
    bool separator = SatzZeichen(static_cast<char>(c));
    if (separator) ShowLeftOut(Realign(r.text, c, r.i, TheAttempt.EinPos, r.l, r.wortfehler, true));
    if (TheText.AktZeile < TheText.ErsteText || r.wortfehler == 0) {
        ++r.wortfehler;
        ++TheAttempt.Fehler;
        ++TheAttempt.SummeFehler;
        if (!r.flag_ab) putch(7);
        ErrorColours();
        EchoKey(c == ' ' || c == 13 ? '_' : c);
        MarkError(TheAttempt.EinPos);
        ShowErrors(r);
    } else {
        InputColours();
        EchoKey(c);
    }
    if (!r.flag_ab && TheAttempt.Fehler > TheSettings.MaxFehler) {
        if (r.flag_block) r.rpt = 0;
        CutAt(TheAttempt.EinPos + 1);
        AppendLine(TheAttempt.EinZeile);
        r.i = TheAttempt.EinPos = -1;
        r.wortfehler = 0;
        TheAttempt.EinZeile[0] = 0;
        ShowEinZeile();
        TheAttempt.Fehler = 0;
    }
    if (separator) r.wortfehler = 0;
}

// The character the text expects next: the text's own, or the line end's
// blank; 0 where nothing is expected (free writing, the Return line end).
int Expected(const Run &r) {
    if (r.flag_leer) return 0;
    if (r.i < r.l) return static_cast<unsigned char>(r.text[r.i]);
    return TheSettings.CRTaste ? 0 : ' ';
}

KeyResult KeyStroke(Run &r) {
    ShowTimeAndStrokes(r);
    int expected = Expected(r);
    if (r.hint) {
        ShowKeyHint(expected);
        InputColours();
    }
    if (r.i >= SHOWLEN) r.i = SHOWLEN - 1;
    gotoxy(SHOWATX + r.i, SHOWLINE);
    r.t = Seconds(TheAttempt.StartZeit);
    int c = ReadKey();

    if (r.flag_leer) {
        if (c == 13 || (c == ' ' && r.i > SHOWLEN - 9)) return KeyResult::LineEnd;
        if (TheAttempt.EinPos > SHOWLEN - 2) WrapLine(r);
    }
    StoreChar(TheAttempt.EinPos, c);

    if (c == 27 || (r.flag_min10 && r.t >= 600)) return KeyResult::Stop;
    CountStroke(c, TheAttempt.Anschlaege, r.umschalt);
    if (c != 8) TallyKey(expected, c);

    if (c == 8) {
        Backspace(r);
    } else if (r.flag_leer || (r.i < r.l && c == static_cast<unsigned char>(r.text[r.i]))) {
        EchoKey(c);
        if (SatzZeichen(static_cast<char>(c))) r.wortfehler = 0;
    } else if (r.i >= r.l && (c == 13 || c == ' ')) {
        if ((TheSettings.CRTaste == 1 && c != 13) || (TheSettings.CRTaste == 0 && c != ' ')) putch(7);
        return KeyResult::LineEnd;
    } else if (r.flag_korr) {
        if (c >= 32 || c == 21) EchoKey(c);
    } else {
        WrongKey(r, c);
    }

    ++r.i;
    ++TheAttempt.EinPos;
    // A key that found no room in EinZeile was not stored.
    int len = static_cast<int>(strlen(TheAttempt.EinZeile));
    if (TheAttempt.EinPos > len) TheAttempt.EinPos = len;
    return KeyResult::Next;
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
bool LineEnd(Run &r) {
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

void EndExercise(const Run &r) {
    if (r.flag_korr && !r.flag_leer) CompareTyped(TheAttempt.EinPos);
    CutAt(TheAttempt.EinPos);
    AppendLine(TheAttempt.EinZeile);
    // An exercise without a result leaves nothing new to save.
    if (!Auswertung(0)) Saved = r.savedBefore;
    TheAttempt.EinZeile[0] = 0;
}

// Types every repetition of the current line. False once the exercise ends.
bool TypeLine(Run &r) {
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

    Run r{};
    r.flag_leer = TheText.Zeilen == 1;
    TheSettings.CRTaste = ReturnEndsLine();
    r.flag_ab = SwitchOn(Switch::CopyOnly);
    r.flag_block = SwitchOn(Switch::Block);
    r.flag_korr = SwitchOn(Switch::Correction);
    r.flag_min10 = SwitchOn(Switch::TenMinutes);

    ShowName(BOTTOM_EXERCISE);
    TheAttempt.Anschlaege = TheAttempt.Fehler = TheAttempt.SummeFehler = TheAttempt.EinPos = 0;
    ResetTally();
    r.hint = KeyHintOn() && Keyboard > 0;
    ShowTextStatus(0);
    gotoxy(SHOWATX, SHOWLINE);
    InputColours();
    FreeLines(TheAttempt.EinZeilen);
    TheAttempt.EinZeilen = nullptr;
    TheAttempt.StartZeit = Zeit();
    r.savedBefore = Saved;
    Saved = 0;
    r.fg = Scheme().StatusCounters;
    r.bg = Scheme().StatusBG;

    while (TypeLine(r)) TheText.AktZeile = NextLine(TheText.AktZeile);
    if (r.hint) ShowKeyHint(0);
    return 0;
}
