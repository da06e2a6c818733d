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
    // Taken before the keystroke check, so StopZeit changes even when the exercise gives no
    // result.
    TheResults.StopZeit = Zeit();
    int sek = SecondsBetween(TheAttempt.StartZeit, TheResults.StopZeit);
    bool ab = SwitchOn(Switch::CopyOnly), block = SwitchOn(Switch::Block), korr = SwitchOn(Switch::Correction), min10 = SwitchOn(Switch::TenMinutes);
    if (TheAttempt.Anschlaege < 10) return 0;

    // The older record's lines must be released before the assignment, which overwrites the
    // pointer to them. After it both records point to the same list until AktBew.FirstLine is set
    // anew below.
    KillLines(&TheResults.LastBew);
    TheResults.LastBew = TheResults.AktBew;

    TheResults.AktBew.Anschlaege = TheAttempt.Anschlaege;
    // A copied exercise (lauf 0) records 0 here, whatever the setting says.
    TheResults.AktBew.AnschlLauf = lauf ? TheSettings.AnschlaegeLauf : 0;
    TheResults.AktBew.Fehler = TheAttempt.SummeFehler;
    TheResults.AktBew.Sekunden = sek;
    TheResults.AktBew.Ab = static_cast<unsigned char>(ab);
    TheResults.AktBew.Block = static_cast<unsigned char>(block);
    TheResults.AktBew.Korr = static_cast<unsigned char>(korr);
    TheResults.AktBew.Min10 = static_cast<unsigned char>(min10);
    TheResults.AktBew.FehlerMax = static_cast<unsigned char>(TheSettings.MaxFehler);
    TheResults.AktBew.RptZeilen = static_cast<unsigned char>(TheSettings.RptZeilen);
    TheResults.AktBew.ZEnde = static_cast<unsigned char>(TheSettings.CRTaste);
    TheResults.AktBew.Tastenfeld = static_cast<unsigned char>(Keyboard);
    // The typed lines change owner: AktBew takes the list, newest line first, and clearing
    // EinZeilen keeps later lines from being added to a list the record now holds.
    TheResults.AktBew.FirstLine = TheAttempt.EinZeilen;
    TheAttempt.EinZeilen = nullptr;
    TheResults.AktBew.APMin = WholePerMinute(TheAttempt.Anschlaege, sek);
    strlcopy(TheResults.AktBew.Text, TheText.AktText, sizeof TheResults.AktBew.Text);
    return 1;
}
