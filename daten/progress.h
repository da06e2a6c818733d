// The menu " Fortschritt " of the learner's progress. Nothing here changes
// what the original screens and files hold.
#pragma once

// Appends " Fortschritt " after the menus built so far.
void SetUpProgressMenu();
// Opens the menu bar with " Fortschritt " pulled down (F7); 1 when the
// program is to end.
int ProgressMenuKey();
