// The key hint of the copy exercise.
#include "keyhint.h"

#include "colours.h"
#include "console.h"
#include "germankeys.h"
#include "keyboard.h"

namespace {

// What the hint shows now.
int HintChar = 0;
// The cap that is really highlighted; 0 when the character has none in the picture, so nothing is
// restored later.
char HintLabel = 0;
ShiftSide HintShift = ShiftSide::None;
bool HintBlank = false;
// The text now on the finger row; ShowLine compares with it to avoid drawing the same line again.
std::string HintLine;

// The two rows below the picture: the space bar, then the finger's line.
// What the screen held there is kept while the hint shows and put back
// cell by cell after it.
constexpr int SPACE_ROW = 12, FINGER_ROW = 13, FINGER_X = 5;
// Two bytes a cell, character and attribute; filled when a hint first appears, so a row may be
// restored only after that.
unsigned char Below[2][80 * 2];

void RestoreRow(int y) { puttext(1, y, 80, y, Below[y - SPACE_ROW]); }

// The fingers of one hand, little finger first; the eight fingers of the
// picture count from the left hand's little finger to the right one's.
const char *const Fingers[4] = {"kleiner Finger", "Ringfinger", "Mittelfinger", "Zeigefinger"};

// Needs a finger from 0 to 7, so callers drop negative ones first. The right hand is mirrored: 4
// becomes 3, the index finger, and 7 becomes 0.
const char *FingerOfHand(int finger) { return Fingers[finger >= 4 ? 7 - finger : finger]; }

void ShowLine(const std::string &line) {
    if (line == HintLine) return;
    // Clears the old line first, as a shorter one would leave its tail standing; for an empty line
    // this is all that happens.
    RestoreRow(FINGER_ROW);
    Colors(Scheme().MarksFG, Scheme().ScreenBG);
    gotoxy(FINGER_X, FINGER_ROW);
    cputs(line.c_str());
    HintLine = line;
}

} // namespace

ShiftSide ShiftFor(unsigned char c) {
    KeyOf k = KeyForChar(c);
    if (k.modifier != Modifier::Shift) return ShiftSide::None;
    return FingerOfLabel(k.label) >= 4 ? ShiftSide::Left : ShiftSide::Right;
}

std::string FingerLine(unsigned char c) {
    if (c == ' ') return "Leertaste - Daumen";
    KeyOf k = KeyForChar(c);
    int finger = FingerOfLabel(k.label);
    if (finger < 0) return "";
    std::string line(1, static_cast<char>(c));
    // Names the cap only where it differs from the character typed: a capital J is on the cap J
    // and needs no "auf".
    if (k.modifier != Modifier::None && static_cast<unsigned char>(k.label) != c)
        line.append(" auf ").push_back(k.label);
    line.append(finger >= 4 ? " - rechter " : " - linker ").append(FingerOfHand(finger));
    if (k.modifier == Modifier::AltGr) line += ", dazu Alt Gr";
    ShiftSide side = ShiftFor(c);
    if (side != ShiftSide::None) line += side == ShiftSide::Left ? ", linke Umschalttaste" : ", rechte Umschalttaste";
    return line;
}

std::string FingersLine(const std::vector<unsigned char> &keys, size_t room) {
    std::string hands[2];
    auto join = [](const std::string &left, const std::string &right) {
        if (left.empty()) return right.empty() ? std::string() : "Rechts: " + right;
        return "Links: " + left + (right.empty() ? "" : "; rechts: " + right);
    };
    for (unsigned char c : keys) {
        int finger = FingerOfLabel(KeyForChar(c).label);
        if (finger < 0) continue;
        std::string entry = std::string(1, static_cast<char>(c)) + " " + FingerOfHand(finger);
        // Each key is tried on copies, so one that makes the line too long leaves no trace and a
        // later, shorter one may still fit. With room 40 and the keys e, u, r, e takes 21
        // characters, u would make it 44 and is dropped, and r then gives 36.
        std::string tried[2] = {hands[0], hands[1]};
        std::string &hand = tried[finger >= 4];
        hand += (hand.empty() ? "" : ", ") + entry;
        if (join(tried[0], tried[1]).size() <= room) {
            hands[0] = tried[0];
            hands[1] = tried[1];
        }
    }
    return join(hands[0], hands[1]);
}

void ShowKeyHint(int c) {
    if (c == HintChar) return;
    // Saved only when no hint is showing; a later save would store the hint's own bar and line as
    // the background.
    if (!HintChar) gettext(1, SPACE_ROW, 80, FINGER_ROW, Below);
    HintChar = c;
    unsigned char ch = static_cast<unsigned char>(c);
    KeyOf k = c ? KeyForChar(ch) : KeyOf{0, Modifier::None};
    ShiftSide shift = c ? ShiftFor(ch) : ShiftSide::None;
    bool blank = c == ' ';
    int fg, bg;
    KeyHintColours(0, fg, bg);
    // Shift, space bar and cap are each compared with what is shown, so only the changes are
    // painted. The old mark goes before the new one comes.
    if (shift != HintShift) {
        if (HintShift == ShiftSide::Right) PaintShift(false, fg, bg);
        if (HintShift == ShiftSide::Left) PaintLeftShift(false, fg, bg);
        if (shift == ShiftSide::Right) PaintShift(true, fg, bg);
        if (shift == ShiftSide::Left) PaintLeftShift(true, fg, bg);
        HintShift = shift;
    }
    if (blank != HintBlank) {
        if (blank) PaintSpaceBar(SPACE_ROW, fg, bg);
        else RestoreRow(SPACE_ROW);
        HintBlank = blank;
    }
    if (k.label != HintLabel) {
        if (HintLabel) RestoreKey(HintLabel);
        // Replaces the colours fetched for Shift and the space bar, so this step has to follow
        // theirs.
        KeyHintColours(k.label, fg, bg);
        HintLabel = PaintKey(k.label, fg, bg, false) ? k.label : 0;
    }
    ShowLine(c ? FingerLine(ch) : "");
}

void ResetKeyHint() {
    // Paints nothing: the next hint saves the two rows afresh, so call this when the screen is
    // redrawn, not to remove a visible hint.
    HintChar = 0;
    HintLabel = 0;
    HintShift = ShiftSide::None;
    HintBlank = false;
    HintLine.clear();
}
