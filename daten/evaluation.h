// The clock (clock.cpp), the typed lines (typedlines.cpp), the evaluation
// figures (evaluation.cpp) and what the learner sees of them
// (evaluationscreen.cpp).
#pragma once
#include <ctime>

struct Zeile {
    Zeile *Next;
    char *Text;
};

// One result record; a record without a result names "(kein Text)".
struct Bewertung {
    int Anschlaege = 0;
    int Fehler = 0;
    int Sekunden = 0;
    int AnschlLauf = 0;
    int APMin = 0;
    unsigned char Ab = 0, Block = 0, Korr = 0, FehlerMax = 0, RptZeilen = 0, ZEnde = 0, Tastenfeld = 0, Min10 = 0;
    char Text[256] = "(kein Text)";
    Zeile *FirstLine = nullptr;
};

// The results as one value: the record of the last exercise and of the
// one before, and when the last exercise ended. A reset is an assignment
// of Results{} once KillLines released the records' lines.
struct Results {
    Bewertung AktBew, LastBew;
    struct tm StopZeit = {};
};
extern Results TheResults;
// German names of the weekdays (Sunday first) and of the months.
extern const char *const WoTag[7];
extern const char *const Monat[12];

// The local time of the clock; the seconds from start to now, and from one
// local time to another (clamped to the range of int).
struct tm Zeit();
int Seconds(struct tm start);
int SecondsBetween(struct tm from, struct tm to);

// Puts a copy of s at the head of TheAttempt.EinZeilen; a line that finds no memory is
// left out.
void StoreLine(const char *s);
// Releases a record's typed lines; its FirstLine becomes null.
void KillLines(Bewertung *bew);
// Releases a list of typed lines (nodes and texts, both allocated with new).
void FreeLines(Zeile *z);

// Takes the figures of the exercise just ended into AktBew (the record
// before into LastBew, the typed lines with it); 0, and nothing changed but
// StopZeit, when it had too few keystrokes to give a result.
int Evaluate(int lauf);

// StoreLine, and in free writing (a text of one empty line) the last lines
// shown.
void AppendLine(const char *s);
// Shows the newest typed lines from z on in the text window, newest at the
// bottom; returns how many.
int ShowLastLines(const Zeile *z);
// Evaluate, then the result items of " Datei " activated, the evaluation
// box, the history record and the main screen redrawn; 0 when there was no
// result.
int Auswertung(int lauf);
