// The exercise counters and the error comparison: character classes, the
// keystroke rule, error marks in the typed line, the realignment after a
// left-out or extra character and the line-end comparison of the
// correction mode.
#include "counters.h"

#include <algorithm>
#include <cstring>

#include "attempt.h"
#include "exercise.h"
#include "mainscreen.h"
#include "texts.h"

int SatzZeichen(char c) {
    switch (c) {
    case 13: case ' ': case '!': case ',': case '-': case '.': case ':': case ';': case '?': return 1;
    default: return 0;
    }
}

// German keyboard, code page 437: what needs no Shift is listed, everything
// else needs it.
int Umgeschalten(char ch) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') return 0;
    if (c >= 0x2B && c <= 0x39 && c != '/') return 0;
    switch (c) {
    case ' ': case '#': case '<': case '^':
    case 0x84: case 0x94: case 0x81: case 0xE1:
    case 8: case 9: case 10: case 13:
        return 0;
    default:
        return 1;
    }
}

const char *LineText(int k) {
    if (!TheText.TextZeile || k < 0 || k >= TheText.Zeilen || !TheText.TextZeile[k]) return "";
    return TheText.TextZeile[k];
}

int NextLine(int k) { return k + 1 < TheText.Zeilen ? k + 1 : 0; }

void CountStroke(int c, int &count, int &run) {
    count += 1;
    if (Umgeschalten(static_cast<char>(c))) {
        run += 1;
        return;
    }
    if (run > 0) count += std::min(run, 2);
    run = 0;
}

bool StoreChar(int pos, int c) {
    if (pos < 0 || pos >= EINZEILE_MAX) return false;
    TheAttempt.EinZeile[pos] = static_cast<char>(c);
    TheAttempt.EinZeile[pos + 1] = 0;
    return true;
}

bool MarkError(int &p) {
    int len = static_cast<int>(strlen(TheAttempt.EinZeile));
    if (p < 0 || p >= len || len + 2 > EINZEILE_MAX) return false;
    memmove(TheAttempt.EinZeile + p + 3, TheAttempt.EinZeile + p + 1, len - p);
    TheAttempt.EinZeile[p + 1] = TheAttempt.EinZeile[p];
    TheAttempt.EinZeile[p] = ERR_START;
    TheAttempt.EinZeile[p + 2] = ERR_END;
    p += 2;
    return true;
}

void CutAt(int pos) {
    if (pos >= 0 && pos < static_cast<int>(strlen(TheAttempt.EinZeile))) TheAttempt.EinZeile[pos] = 0;
}

namespace {

// Character k of text, 0 outside it, so that a position past the end
// differs from every typed character.
int TextChar(const char *text, int k) {
    return k >= 0 && k < static_cast<int>(strlen(text)) ? static_cast<unsigned char>(text[k]) : 0;
}

// Counts the left-out words of text[start .. end-1] and marks them at
// EinZeile[at] as n "_" between error marks, moving EinZeile[at .. len]
// right. Returns n; inserted is the number of bytes put in, 0 when they do
// not fit into EinZeile (the words are counted all the same).
int InsertWords(const char *text, int start, int end, int at, int len, bool typing, int &inserted) {
    inserted = 0;
    int n = 0;
    for (int k = start; k < end; ++k)
        if (SatzZeichen(static_cast<char>(TextChar(text, k)))) ++n;
    if (n == 0) return 0;
    TheAttempt.Fehler += n;
    if (typing) TheAttempt.SummeFehler += n;
    if (at < 0 || at > len || len + n + 2 > EINZEILE_MAX) return n;
    memmove(TheAttempt.EinZeile + at + n + 2, TheAttempt.EinZeile + at, len - at + 1);
    TheAttempt.EinZeile[at] = ERR_START;
    memset(TheAttempt.EinZeile + at + 1, '_', n);
    TheAttempt.EinZeile[at + n + 1] = ERR_END;
    inserted = n + 2;
    return n;
}

} // namespace

int InsertErrors(int start, int end, int at, int len) {
    int inserted;
    return InsertWords(LineText(TheText.AktZeile), start, end, at, len, true, inserted);
}

int Realign(const char *text, int c, int &i, int &w, int bound, int &wortfehler, bool typing) {
    int shown = 0;
    int d;
    for (d = 1; d <= i && d < bound - i && d < 8; ++d) {
        if (TextChar(text, i + d) == c) {
            int inserted;
            int len = static_cast<int>(strlen(TheAttempt.EinZeile));
            int n = InsertWords(text, i, i + d - 1, w, len, typing, inserted);
            if (n > 0) w += inserted;
            if (typing) shown = n;
            i += d;
            break;
        }
        if (TextChar(text, i - d) == c) {
            i -= d;
            break;
        }
    }
    if (d > i || bound - i <= d) d = 8;
    if (d == 8) wortfehler = 0;
    return shown;
}

int ZaehleFehler(int zeile, int l) {
    const char *text = LineText(zeile);
    l = std::clamp(l, 0, EINZEILE_MAX);
    CutAt(l);
    int p = 0, i = 0, wortfehler = 0;
    bool appended = false;
    TheAttempt.Fehler = 0;
    while (i < l) {
        int len = static_cast<int>(strlen(TheAttempt.EinZeile));
        int c = p < len ? static_cast<unsigned char>(TheAttempt.EinZeile[p]) : 0;
        bool separator = SatzZeichen(static_cast<char>(c));
        if (TextChar(text, i) != c) {
            if (separator) {
                // Left-out words go in before c and lengthen the line.
                Realign(text, c, i, p, l, wortfehler, false);
                len = static_cast<int>(strlen(TheAttempt.EinZeile));
            }
            if (zeile < TheText.ErsteText || wortfehler == 0) {
                ++wortfehler;
                ++TheAttempt.Fehler;
                if (p < len) {
                    MarkError(p);
                } else if (!appended) {
                    // The missing character shows as a marked blank.
                    appended = true;
                    if (len + 3 <= EINZEILE_MAX) {
                        memcpy(TheAttempt.EinZeile + len, "\x0F \x0E", 4);
                        p = len + 3;
                    }
                }
            }
        }
        if (separator) wortfehler = 0;
        ++p;
        ++i;
    }
    CutAt(p);
    return TheAttempt.Fehler;
}
