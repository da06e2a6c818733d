// The error comparison of the exercises on arbitrary text lines and typed
// lines: the line-end comparison, the realignment on separators, the marks
// for left-out words, and whole typed lines through the typing exercise.
// Every result keeps the typed line terminated within EinZeile and its
// error marks in pairs.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "attempt.h"
#include "console.h"
#include "counters.h"
#include "evaluation.h"
#include "exercise.h"
#include "mainmenu.h"
#include "mainscreen.h"
#include "menue.h"
#include "settings.h"
#include "testbackend.h"
#include "texts.h"
#include "typing.h"
#include "velmor20.h"

namespace {

// Input layout: mode, three parameter bytes, the text line, a zero byte,
// the typed line.
struct Input {
    int mode, a, b, c;
    std::string text, typed;
};

Input Split(const uint8_t *data, size_t size) {
    Input in{data[0], data[1], data[2], data[3], {}, {}};
    std::string rest(reinterpret_cast<const char *>(data + 4), size - 4);
    size_t cut = rest.find('\0');
    in.text = rest.substr(0, std::min<size_t>(cut, 400));
    if (cut != std::string::npos) in.typed = rest.substr(cut + 1);
    in.typed = in.typed.substr(0, in.typed.find('\0'));
    return in;
}

// The typed line is terminated inside its buffer; when the learner's keys
// held no marks, the marks the comparison set enclose one character each
// (or a run of "_" for left-out words).
void CheckLine(const char *line, size_t size, bool marksTyped) {
    if (!memchr(line, 0, size)) abort();
    if (marksTyped) return;
    for (const char *p = line; *p; ++p) {
        if (*p == ERR_END) abort();
        if (*p != ERR_START) continue;
        const char *e = strchr(p + 1, ERR_END);
        if (!e || e == p + 1 || memchr(p + 1, ERR_START, e - p - 1)) abort();
        if (e - p > 2 && strspn(p + 1, "_") != static_cast<size_t>(e - p - 1)) abort();
        p = e;
    }
}

void CheckLines(const Zeile *z, bool marksTyped) {
    for (; z; z = z->Next) CheckLine(z->Text, strlen(z->Text) + 1, marksTyped);
}

void SetSetting(int item, int sub, bool on) {
    if (on) MenuSetFlag(HauptMenue, 3, item, sub, MI_CHECKED);
    else MenuClearFlag(HauptMenue, 3, item, sub, MI_CHECKED);
}

// The typed bytes as keys of the typing exercise on the text line, with
// the settings taken from the parameter bytes.
void TypeExercise(const Input &in) {
    SetUpMenu();
    MenuClearFlag(HauptMenue, 2, 1, 0, MI_INACTIVE);
    SetSetting(1, 0, in.a & 1);
    SetSetting(2, 0, in.a & 2);
    SetSetting(3, 0, in.a & 4);
    for (int s = 1; s <= 13; ++s) SetSetting(6, s, s == 1 + in.b % 6);
    for (int s = 1; s <= 13; ++s) SetSetting(7, s, s == 1 + in.c % 4);
    TheText.Zeilen = in.a & 8 ? 1 : 2;
    TestType(in.typed);
    TestKey(27);
    TestKey(13);
    StartText(0);
    CheckLines(TheAttempt.EinZeilen, false);
    CheckLines(TheResults.AktBew.FirstLine, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 4) return 0;
    Input in = Split(data, size);
    TestReset();
    ResetVelmorState();
    // The comparison is fuzzed, not the history beside the result file.
    TheSettings.HistoryOn = 0;

    char *lines[2] = {in.text.data(), in.text.data()};
    TheText.TextZeile = lines;
    TheText.Zeilen = 2;
    TheText.ErsteText = in.mode & 4 ? 1 : -1;
    TheText.AktZeile = in.mode & 8 ? 1 : 0;
    bool marksTyped = in.typed.find_first_of("\x0E\x0F") != std::string::npos;
    strncpy(TheAttempt.EinZeile, in.typed.c_str(), EINZEILE_MAX);
    TheAttempt.EinZeile[EINZEILE_MAX] = 0;

    switch (in.mode & 3) {
    case 0: {
        int l = in.a - 8;
        TheAttempt.Fehler = -1;
        int f = ZaehleFehler(TheText.AktZeile, l);
        if (f != TheAttempt.Fehler || f < 0 || f > 7 * std::max(l, 0)) abort();
        break;
    }
    case 1: {
        int i = in.b - 8, w = in.c % (static_cast<int>(strlen(TheAttempt.EinZeile)) + 3) - 1, wortfehler = 1;
        static const char seps[] = " !,-.:;?\r";
        char c = seps[in.a % (sizeof seps - 1)];
        int oldI = i, oldW = w;
        Realign(in.text.c_str(), c, i, w, in.a - 8, wortfehler, in.mode & 16);
        if (i < oldI - 7 || i > oldI + 7 || w < oldW || wortfehler < 0 || wortfehler > 1) abort();
        break;
    }
    case 2: {
        int len = static_cast<int>(strlen(TheAttempt.EinZeile));
        size_t before = strlen(TheAttempt.EinZeile);
        int n = InsertErrors(in.a - 8, in.b - 8, in.c % (len + 3) - 1, len);
        if (n < 0 || n > 400) abort();
        if (strlen(TheAttempt.EinZeile) != before && strlen(TheAttempt.EinZeile) != before + n + 2) abort();
        break;
    }
    default:
        TypeExercise(in);
        break;
    }
    CheckLine(TheAttempt.EinZeile, sizeof TheAttempt.EinZeile, marksTyped);
    TheText.TextZeile = nullptr;
    TheText.Zeilen = 0;
    ResetVelmorState();
    return 0;
}
