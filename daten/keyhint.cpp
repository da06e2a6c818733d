// The key hint of the copy exercise: the next key marked on the keyboard
// picture.
#include "keyhint.h"

#include "germankeys.h"
#include "keyboard.h"

namespace {

// The key the hint shows now (its label and whether Shift is marked).
char HintLabel = 0;
bool HintShift = false;

} // namespace

void ShowKeyHint(int c) {
    KeyOf k = c ? KeyForChar(static_cast<unsigned char>(c)) : KeyOf{0, Modifier::None};
    bool shift = k.modifier == Modifier::Shift;
    if (k.label == HintLabel && shift == HintShift) return;
    int fg, bg;
    if (HintLabel) RestoreKey(HintLabel);
    if (HintShift != shift) {
        KeyHintColours(0, fg, bg);
        PaintShift(shift, fg, bg);
    }
    KeyHintColours(k.label, fg, bg);
    HintLabel = PaintKey(k.label, fg, bg, false) ? k.label : 0;
    HintShift = shift;
}

void ResetKeyHint() {
    HintLabel = 0;
    HintShift = false;
}
