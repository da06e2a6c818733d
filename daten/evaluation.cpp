// The figures of an exercise just ended, and the two-stage queue
// AktBew -> LastBew of the result records.
#include "evaluation.h"

#include <cstring>

#include "attempt.h"
#include "counters.h"
#include "exercise.h"
#include "figures.h"
#include "keyboard.h"
#include "platform.h"
#include "settings.h"
#include "texts.h"

int Evaluate(int lauf) {
    StopZeit = Zeit();
    int sek = SecondsBetween(TheAttempt.StartZeit, StopZeit);
    bool ab = SwitchOn(Switch::CopyOnly), block = SwitchOn(Switch::Block), korr = SwitchOn(Switch::Correction), min10 = SwitchOn(Switch::TenMinutes);
    if (TheAttempt.Anschlaege < 10) return 0;

    KillLines(&LastBew);
    LastBew = AktBew;

    AktBew.Anschlaege = TheAttempt.Anschlaege;
    AktBew.AnschlLauf = lauf ? TheSettings.AnschlaegeLauf : 0;
    AktBew.Fehler = TheAttempt.SummeFehler;
    AktBew.Sekunden = sek;
    AktBew.Ab = static_cast<unsigned char>(ab);
    AktBew.Block = static_cast<unsigned char>(block);
    AktBew.Korr = static_cast<unsigned char>(korr);
    AktBew.Min10 = static_cast<unsigned char>(min10);
    AktBew.FehlerMax = static_cast<unsigned char>(TheSettings.MaxFehler);
    AktBew.RptZeilen = static_cast<unsigned char>(TheSettings.RptZeilen);
    AktBew.ZEnde = static_cast<unsigned char>(TheSettings.CRTaste);
    AktBew.Tastenfeld = static_cast<unsigned char>(Keyboard);
    AktBew.FirstLine = TheAttempt.EinZeilen;
    TheAttempt.EinZeilen = nullptr;
    AktBew.APMin = WholePerMinute(TheAttempt.Anschlaege, sek);
    strlcopy(AktBew.Text, TheText.AktText, sizeof AktBew.Text);
    return 1;
}
