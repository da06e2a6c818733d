// The history of the learner's exercises as the trainer appends to it.
#pragma once
#include <string>

// Appends the exercise just evaluated to the history of the result
// directory. The result itself stays in AktBew. A failure comes back as
// rows for the evaluation box, which says it at once with the system's
// reason, and is kept for TellHistoryProblem; "" when it was written.
std::string RecordHistory(int lauf);
// Tells the learner once a run, on opening a view, that the history could
// not be written.
void TellHistoryProblem();
// Tells the learner why the history cannot be read (the reason's error).
void TellHistoryUnreadable(int error);

// The path of the history file beside the result file in force.
std::string HistoryPath();

// Forgets a failure kept for TellHistoryProblem (tests).
void ResetHistoryLog();
