// The typing exercise's rules for one key.
#include "typingcore.h"

#include <cstring>

#include "attempt.h"
#include "counters.h"
#include "evaluation.h"
#include "exercise.h"
#include "keytally.h"
#include "settings.h"
#include "texts.h"

namespace {

// StoreLine, and in free writing the rows that show the last lines.
void Store(KeyOutcome &o) {
    StoreLine(TheAttempt.EinZeile);
    if (TheText.Zeilen == 1) o.shown.push_back({Shown::Lines});
}

// Free writing at the last column: what follows the last blank goes on in
// a fresh line, the rest is stored as a finished one.
void WrapLine(TypingRun &r, KeyOutcome &o) {
    int b = TheAttempt.EinPos - 1;
    while (b >= 1 && TheAttempt.EinZeile[b] != ' ') --b;
    CutAt(TheAttempt.EinPos);
    if (b >= 1) {
        TheAttempt.EinZeile[b] = 0;
        Store(o);
        int rest = TheAttempt.EinPos - b - 1;
        memmove(TheAttempt.EinZeile, TheAttempt.EinZeile + b + 1, rest + 1);
        TheAttempt.EinPos = r.i = rest;
    } else {
        Store(o);
        TheAttempt.EinZeile[0] = 0;
        TheAttempt.EinPos = r.i = 0;
    }
    o.shown.push_back({Shown::TypedLine, r.i, 0, TheAttempt.EinZeile});
}

void Backspace(TypingRun &r, KeyOutcome &o) {
    if (r.flag_korr && TheAttempt.EinPos > 0) {
        o.shown.push_back({Shown::Rubout});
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
void WrongKey(TypingRun &r, int c, KeyOutcome &o) {
    bool separator = SatzZeichen(static_cast<char>(c));
    if (separator) {
        int n = Realign(r.text, c, r.i, TheAttempt.EinPos, r.l, r.wortfehler, true);
        if (n) o.shown.push_back({Shown::LeftOut, n});
    }
    if (TheText.AktZeile < TheText.ErsteText || r.wortfehler == 0) {
        ++r.wortfehler;
        ++TheAttempt.Fehler;
        ++TheAttempt.SummeFehler;
        if (!r.flag_ab) o.shown.push_back({Shown::Beep});
        o.shown.push_back({Shown::ErrorEcho, c == ' ' || c == 13 ? '_' : c});
        MarkError(TheAttempt.EinPos);
        o.shown.push_back({Shown::Errors, TheAttempt.Fehler, TheAttempt.SummeFehler});
    } else {
        o.shown.push_back({Shown::PlainEcho, c});
    }
    if (!r.flag_ab && TheAttempt.Fehler > TheSettings.MaxFehler) {
        if (r.flag_block) r.rpt = 0;
        CutAt(TheAttempt.EinPos + 1);
        Store(o);
        r.i = TheAttempt.EinPos = -1;
        r.wortfehler = 0;
        TheAttempt.EinZeile[0] = 0;
        o.shown.push_back({Shown::TypedLine, -1, 0, ""});
        TheAttempt.Fehler = 0;
    }
    if (separator) r.wortfehler = 0;
}

} // namespace

int Expected(const TypingRun &r) {
    if (r.flag_leer) return 0;
    if (r.i < r.l) return static_cast<unsigned char>(r.text[r.i]);
    return TheSettings.CRTaste ? 0 : ' ';
}

KeyOutcome TakeKey(TypingRun &r, int c, int t, long long ms) {
    KeyOutcome o;
    int expected = Expected(r);
    if (r.i >= SHOWLEN) r.i = SHOWLEN - 1;
    r.t = t;
    if (r.flag_leer) {
        if (c == 13 || (c == ' ' && r.i > SHOWLEN - 9)) {
            o.result = KeyResult::LineEnd;
            return o;
        }
        if (TheAttempt.EinPos > SHOWLEN - 2) WrapLine(r, o);
    }
    StoreChar(TheAttempt.EinPos, c);

    if (c == 27 || (r.flag_min10 && r.t >= 600)) {
        o.result = KeyResult::Stop;
        return o;
    }
    CountStroke(c, TheAttempt.Anschlaege, r.umschalt);
    // Either key ends the line without an error, the other one only beeps;
    // the key statistics must not count a miss the exercise does not.
    bool lineEnd = r.i >= r.l && (c == 13 || c == ' ');
    if (c != 8) TallyKey(expected, lineEnd ? expected : c, ms);

    if (c == 8) {
        Backspace(r, o);
    } else if (r.flag_leer || (r.i < r.l && c == static_cast<unsigned char>(r.text[r.i]))) {
        o.shown.push_back({Shown::Echo, c});
        if (SatzZeichen(static_cast<char>(c))) r.wortfehler = 0;
    } else if (lineEnd) {
        if ((TheSettings.CRTaste == 1 && c != 13) || (TheSettings.CRTaste == 0 && c != ' '))
            o.shown.push_back({Shown::Beep});
        o.result = KeyResult::LineEnd;
        return o;
    } else if (r.flag_korr) {
        if (c >= 32 || c == 21) o.shown.push_back({Shown::Echo, c});
    } else {
        WrongKey(r, c, o);
    }

    ++r.i;
    ++TheAttempt.EinPos;
    // A key that found no room in EinZeile was not stored.
    int len = static_cast<int>(strlen(TheAttempt.EinZeile));
    if (TheAttempt.EinPos > len) TheAttempt.EinPos = len;
    return o;
}
