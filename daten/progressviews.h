// The three views of the menu " Fortschritt ": the learner's last
// exercises with a chart, the keyboard as a heat map of error rates, and
// an exercise made from the weakest keys, loaded as the current text.
#pragma once

void ShowVerlauf();
void ShowTastenstatistik();
void MakeWeakKeyExercise();
