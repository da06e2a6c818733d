// The history of the learner's exercises as the trainer appends to it.
#pragma once
#include <string>

// Appends the exercise just evaluated to the history of the result
// directory. The result itself stays in AktBew and can be saved as before;
// a failure is kept for TellHistoryProblem, so that the screens of the
// exercise stay as they are.
void RecordHistory(int lauf);
// Tells the learner once a run that the history could not be written.
void TellHistoryProblem();

// The path of the history file beside the result file in force.
std::string HistoryPath();

// Forgets a failure kept for TellHistoryProblem (tests).
void ResetHistoryLog();
