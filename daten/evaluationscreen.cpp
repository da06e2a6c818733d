// What the learner sees of the evaluation: the typed lines of free writing,
// the evaluation box, and the question when a setting is missing.
#include <cstdio>
#include <string>

#include "attempt.h"
#include "colours.h"
#include "commands.h"
#include "console.h"
#include "counters.h"
#include "courseview.h"
#include "evaluation.h"
#include "exercise.h"
#include "historylog.h"
#include "mainscreen.h"
#include "request.h"
#include "settings.h"
#include "texts.h"

int ChoiceOrAssume(int choice, const char *msg, int assumed) {
    if (choice > 0) return choice;
    return Request(" Problem ", msg, " Gut | Abbrechen ") == 1 ? assumed : 0;
}

void AppendLine(const char *s) {
    StoreLine(s);
    if (TheText.Zeilen == 1) ShowLastLines(TheAttempt.EinZeilen);
}

int ShowLastLines(const Zeile *z) {
    Colors(Scheme().TextFG, Scheme().TextBG);
    int shown = 0;
    for (int row = SHOWATY + 2 * DELTALINES; z && row >= SHOWATY; --row, z = z->Next, ++shown) {
        gotoxy(SHOWATX, row);
        int k = 0;
        for (; z->Text[k] && k < SHOWLEN; ++k) putch(static_cast<unsigned char>(z->Text[k]));
        for (; k < SHOWLEN; ++k) putch(' ');
    }
    return shown;
}

int Auswertung(int lauf) {
    if (!Evaluate(lauf)) {
        // No result: the main screen comes back without the exercise's rows.
        Redraw(BOTTOM_MENU);
        return 0;
    }
    ActivateCommand(Cmd::SaveResult);
    ActivateCommand(Cmd::PrintResult);
    Redraw(BOTTOM_PLAIN);
    // The history goes first, so that the box can say when it failed.
    std::string problem = RecordHistory(lauf);
    char text[160];
    snprintf(text, sizeof text, "\n  %d Fehler in %d Sekunden  \n  %d A/min\n\n", TheAttempt.SummeFehler, TheResults.AktBew.Sekunden,
             TheResults.AktBew.APMin);
    Request(" Auswertung ", (text + problem).c_str(), " OK ");
    CourseEvaluated(lauf);
    Redraw(BOTTOM_MENU);
    return 1;
}
