// The key hint of the copy exercise.
#pragma once

// Highlights the key (and Shift) that types c on the keyboard picture
// while the copy exercise waits for it; c 0 takes the highlight away.
void ShowKeyHint(int c);
// Forgets the key shown, as after a new picture (tests).
void ResetKeyHint();
