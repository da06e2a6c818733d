// The evaluation of an exercise and the result records: the clock helpers,
// the list of typed lines, the two-stage queue AktBew -> LastBew and the
// evaluation box.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "exercise.h"
#include "progress.h"

namespace {

// Seconds from one broken-down local time to another. Going through
// mktime keeps the count true across midnight, the turn of a year and a
// change of summer time.
int ElapsedSeconds(struct tm from, struct tm to) {
    double s = difftime(mktime(&to), mktime(&from));
    return static_cast<int>(std::clamp(s, -2147483647.0, 2147483647.0));
}

} // namespace

int SettingOn(int item, int sub) {
    int f = MenuFlags(HauptMenue, 3, item, sub);
    return f >= 0 && (f & MI_CHECKED) ? 1 : 0;
}

int ChoiceOrAssume(int item, const char *msg, int assumed) {
    int k = MenuChecked(HauptMenue, 3, item);
    if (k > 0) return k;
    return Request(" Problem ", msg, " Gut | Abbrechen ") == 1 ? assumed : 0;
}

struct tm Zeit() { return LocalNow(); }

int Seconds(struct tm start) {
    // Every key asks for the time: the start's calendar time is worked out
    // once, and the clock's own second needs no round trip through the
    // broken-down form.
    static struct tm known;
    static time_t knownAt;
    static bool have = false;
    if (!have || memcmp(&start, &known, sizeof start) != 0) {
        known = start;
        knownAt = mktime(&start);
        have = true;
    }
    double s = difftime(ClockNow(), knownAt);
    return static_cast<int>(std::clamp(s, -2147483647.0, 2147483647.0));
}

void AppendLine(const char *s) {
    Zeile *z = new (std::nothrow) Zeile;
    if (!z) return;
    size_t n = strlen(s);
    z->Text = new (std::nothrow) char[n + 2];
    if (!z->Text) {
        delete z;
        return;
    }
    memcpy(z->Text, s, n + 1);
    z->Next = EinZeilen;
    EinZeilen = z;
    if (Zeilen == 1) ShowLastLines(EinZeilen);
}

int ShowLastLines(Zeile *z) {
    textcolor(TextFG);
    textbackground(TextBG);
    int shown = 0;
    for (int row = SHOWATY + 2 * DELTALINES; z && row >= SHOWATY; --row, z = z->Next, ++shown) {
        gotoxy(SHOWATX, row);
        int k = 0;
        for (; z->Text[k] && k < SHOWLEN; ++k) putch(static_cast<unsigned char>(z->Text[k]));
        for (; k < SHOWLEN; ++k) putch(' ');
    }
    return shown;
}

void FreeLines(Zeile *z) {
    while (z) {
        Zeile *next = z->Next;
        delete[] z->Text;
        delete z;
        z = next;
    }
}

void KillLines(Bewertung *bew) {
    FreeLines(bew->FirstLine);
    bew->FirstLine = nullptr;
}

int Auswertung(int lauf) {
    StopZeit = Zeit();
    int sek = ElapsedSeconds(StartZeit, StopZeit);
    int ab = SettingOn(1), block = SettingOn(2), korr = SettingOn(3), min10 = SettingOn(4);
    if (Anschlaege < 10) {
        // No result: the main screen comes back without the exercise's rows.
        Redraw(2);
        return 0;
    }

    KillLines(&LastBew);
    LastBew = AktBew;

    AktBew.Anschlaege = Anschlaege;
    AktBew.AnschlLauf = lauf ? AnschlaegeLauf : 0;
    AktBew.Fehler = SummeFehler;
    AktBew.Sekunden = sek;
    AktBew.Ab = static_cast<unsigned char>(ab);
    AktBew.Block = static_cast<unsigned char>(block);
    AktBew.Korr = static_cast<unsigned char>(korr);
    AktBew.Min10 = static_cast<unsigned char>(min10);
    AktBew.FehlerMax = static_cast<unsigned char>(MaxFehler);
    AktBew.RptZeilen = static_cast<unsigned char>(RptZeilen);
    AktBew.ZEnde = static_cast<unsigned char>(CRTaste);
    AktBew.Tastenfeld = static_cast<unsigned char>(Keyboard);
    AktBew.FirstLine = EinZeilen;
    EinZeilen = nullptr;
    AktBew.APMin = sek > 0 ? static_cast<int>(static_cast<long long>(Anschlaege) * 60 / sek) : 0;
    strlcopy(AktBew.Text, AktText, sizeof AktBew.Text);

    MenuClearFlag(HauptMenue, 1, 2, 0, MI_INACTIVE);
    MenuClearFlag(HauptMenue, 1, 3, 0, MI_INACTIVE);

    Redraw(1);
    char text[160];
    snprintf(text, sizeof text, "\n  %d Fehler in %d Sekunden  \n  %d A/min\n\n", SummeFehler, sek, AktBew.APMin);
    Request(" Auswertung ", text, " OK ");
    RecordHistory(lauf);
    Redraw(2);
    return 1;
}
