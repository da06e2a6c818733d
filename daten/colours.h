// The colours of the trainer's screens by role, one row of a table for
// colour screens and one for monochrome ones. Switching the row switches
// every role at once, the toolkit's menus and requesters with them.
#pragma once
#include "menue.h"
#include "request.h"

struct ColourScheme {
    MenuColours menu;
    RequesterColours requester;
    // The main screen's background and the position marks on it.
    int ScreenBG, MarksFG;
    // The text window: other lines, the current line (the running line
    // too), and the headings above the text.
    int TextFG, TextBG, ActFG, ActBG, HeadingFG;
    // The input row, and a wrong character or a left-out word in it; the
    // running text's marker stands in InputFG on TextBG.
    int InputFG, InputBG, FehlerCol, ErrorBG;
    // Row 1 of an exercise: its background, the text, "ESC " and the
    // counters.
    int StatusBG, StatusFG, StatusEsc, StatusCounters;
    // The keyboard picture and the caps of the eight finger groups.
    int PictureFG, PictureBG;
    int DefFGColors[8], DefBGColors[8];
    // The key to type next on the picture.
    int HintFG, HintBG;
    // Full-screen views: frame, text and background; the bars of the
    // speed and the error chart.
    int ViewFrame, ViewFG, ViewBG, SpeedBars, ErrorBars;
    // The key statistics: background and text, the caps and legend by
    // error rate in four steps, and whether the steps show as shades
    // beside the label.
    int StatsBG, StatsFG;
    int RateFG[4], RateBG[4];
    bool RateShades;
};

// The scheme in use.
const ColourScheme &Scheme();

// Takes the monochrome row of the table (or the colour row) for every
// screen of the trainer, the menus and requesters included.
void UseColourScheme(bool mono);

// The colours of later output: the input row's, and a wrong character's
// in it.
void InputColours();
void ErrorColours();
