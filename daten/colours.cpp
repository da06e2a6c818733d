// The table of the two colour schemes. The colour row keeps the colours
// the screens always had; the monochrome row draws in black, grey and
// white only, every text at a contrast of 4.5:1 or more in the usual
// terminal palettes, and shows by inverse video or brightness what the
// colour row shows by colour.
#include "colours.h"

#include "console.h"

namespace {

constexpr ColourScheme Colour = {
    .menu = {.border = 15, .text = 0, .inactive = 8, .background = 7, .active = 14, .activeBack = 1,
             .inactiveActive = 8},
    .requester = {.border = 15, .background = 1, .text = 14, .highlightBack = 7, .highlightText = 0},
    .ScreenBG = 3, .MarksFG = 0,
    .TextFG = 3, .TextBG = 0, .ActFG = 14, .ActBG = 1, .HeadingFG = 15,
    .InputFG = 14, .InputBG = 1, .FehlerCol = 12, .ErrorBG = 1,
    .StatusBG = 7, .StatusFG = 0, .StatusEsc = 4, .StatusCounters = 1,
    .PictureFG = 0, .PictureBG = 7,
    .DefFGColors = {4, 14, 1, 10, 10, 1, 14, 4}, .DefBGColors = {7, 7, 7, 7, 7, 7, 7, 7},
    .HintFG = 15, .HintBG = 4,
    .ViewFrame = 0, .ViewFG = 0, .ViewBG = 7, .SpeedBars = 1, .ErrorBars = 4,
    .StatsBG = 3, .StatsFG = 0,
    .RateFG = {0, 15, 15, 15}, .RateBG = {2, 1, 5, 4}, .RateShades = false,
};

// The grey on the highlight takes black for inactive entries too: no
// other colour reads on it in both palettes.
constexpr ColourScheme Mono = {
    .menu = {.border = 15, .text = 15, .inactive = 7, .background = 0, .active = 0, .activeBack = 7,
             .inactiveActive = 0},
    .requester = {.border = 0, .background = 7, .text = 0, .highlightBack = 0, .highlightText = 7},
    .ScreenBG = 0, .MarksFG = 7,
    .TextFG = 7, .TextBG = 0, .ActFG = 0, .ActBG = 7, .HeadingFG = 15,
    .InputFG = 15, .InputBG = 0, .FehlerCol = 0, .ErrorBG = 7,
    .StatusBG = 0, .StatusFG = 7, .StatusEsc = 15, .StatusCounters = 15,
    .PictureFG = 0, .PictureBG = 7,
    .DefFGColors = {0, 15, 0, 15, 15, 0, 15, 0}, .DefBGColors = {7, 0, 7, 0, 0, 7, 0, 7},
    .HintFG = 15, .HintBG = 0,
    .ViewFrame = 15, .ViewFG = 15, .ViewBG = 0, .SpeedBars = 15, .ErrorBars = 15,
    .StatsBG = 0, .StatsFG = 7,
    .RateFG = {0, 0, 0, 0}, .RateBG = {7, 7, 7, 7}, .RateShades = true,
};

// The row in force; every drawing reads it.
const ColourScheme *Current = &Colour;

} // namespace

const ColourScheme &Scheme() { return *Current; }

void UseColourScheme(bool mono) {
    Current = mono ? &Mono : &Colour;
    SetMenuColours(Current->menu);
    SetRequesterColours(Current->requester);
}

void InputColours() { Colors(Current->InputFG, Current->InputBG); }

void ErrorColours() { Colors(Current->FehlerCol, Current->ErrorBG); }
