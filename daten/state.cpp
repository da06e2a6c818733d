// Every program-wide value of the trainer, and the way back to the initial
// values, which are the members' own defaults.
#include "attempt.h"
#include "colours.h"
#include "config.h"
#include "courseview.h"
#include "druckert.h"
#include "evaluation.h"
#include "filereq.h"
#include "historylog.h"
#include "keyboard.h"
#include "keyhint.h"
#include "klasse.h"
#include "mainmenu.h"
#include "menue.h"
#include "request.h"
#include "settings.h"
#include "texts.h"
#include "velmor20.h"

// Defines the values that the trainer's parts share and returns them all to their start state. The
// reset first releases what the old values own, then assigns fresh ones, and last has other
// modules drop their own state.
Session TheSession;
LoadedText TheText;
Menu *HauptMenue = nullptr;
Attempt TheAttempt;
Results TheResults;

// Sunday is index 0, the same numbering as tm_wday.
const char *const WoTag[7] = {"Sonntag", "Montag", "Dienstag", "Mittwoch",
                              "Donnerstag", "Freitag", "Samstag"};
// \x84 is the code page 437 a-umlaut; the r after it is no hex digit, so the literal needs no
// split.
const char *const Monat[12] = {"Januar", "Februar", "M\x84rz", "April", "Mai", "Juni",
                               "Juli", "August", "September", "Oktober", "November", "Dezember"};

const char *const CFG_On = "an", *const CFG_Off = "aus", *const CFG_All = "alles";

void ResetVelmorState() {
    // Must run before TheText is replaced: FreeText returns early once TextZeile is null, and the
    // text block would stay allocated.
    FreeText();
    KillLines(&TheResults.AktBew);
    KillLines(&TheResults.LastBew);
    FreeLines(TheAttempt.EinZeilen);
    FreeMenu(HauptMenue);

    // The fresh Flags hold only FL_RULER, so FL_MONO is clear, in step with UseColourScheme(false)
    // below.
    TheSettings = Settings{};
    TheSession = Session{};
    TheText = LoadedText{};
    HauptMenue = nullptr;
    Keyboard = 0;
    TheAttempt = Attempt{};
    TheResults = Results{};

    ForgetStartConfig();
    ResetHistoryLog();
    ResetKeyHint();
    ResetCourseView();
    ResetClass();
    // The toolkit's own colours come back after the trainer's.
    UseColourScheme(false);
    ResetRequest();
    ResetFileReq();
    ResetMenue();
    ResetDruckert();
}
