// The three views of the menu " Fortschritt ": the learner's last
// exercises with a chart, the keyboard as a heat map of error rates, and
// an exercise made from the weakest keys, loaded as the current text.
#pragma once
#include <string>

void ShowVerlauf();
void ShowTastenstatistik();
void MakeWeakKeyExercise();

// What the views share (the course's view too): the learner's records (a
// problem with the history told first), the learner as a view's heading
// names them (the login beside the name in the class store), a figure
// with one decimal and a decimal comma, and the colours and frame of a
// full-screen view below the menu bar.
struct History;
History LearnersHistory();
std::string Learner();
std::string Comma(double v);
void OpenView(const std::string &title);
