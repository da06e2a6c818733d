// The German keyboard as the keyboard picture shows it: which key cap a
// character is typed on, with which modifier, and by which finger.
#pragma once

// How a character is reached from its key.
enum class Modifier { None, Shift, AltGr };

struct KeyOf {
    char label;        // the cap's label in the picture (0: no cap drawn)
    Modifier modifier;
};

// The key of a code page 437 character; label 0 for the blank and for
// characters no German key types.
KeyOf KeyForChar(unsigned char c);

// The finger group the coloured picture paints a cap in, 0 to 7; -1 for a
// cap it leaves uncoloured or a label that is no cap.
int ColouredFinger(char label);

// The finger of a key cap, 0 (left little finger) to 7 (right little
// finger); the caps the picture leaves uncoloured belong to the little
// finger of their side. -1 for a label that is no cap.
int FingerOfLabel(char label);

// The home-row character (unshifted) of finger 0 to 7: a s d f j k l ö.
unsigned char HomeKey(int finger);

// The key caps of each finger group, from the left little finger to the
// right one, as the coloured picture paints them.
extern const char *const FingerKeys[8];
