// The typing exercise's rules: one key taken into the attempt in progress
// (TheAttempt), and what the screen is to show for it. Nothing here draws
// or reads a key.
#pragma once
#include <string>
#include <vector>

// The settings and the position of one run.
struct TypingRun {
    int flag_ab, flag_block, flag_korr, flag_min10, flag_leer;
    const char *text;  // the current text line
    int l;             // its length; 1000 in free writing
    int i;             // typing position in the text line and the input row
    int rpt;
    int wortfehler;
    int umschalt;
    int t;
    int fg, bg;        // colours of the counters on row 1
    int savedBefore;   // Saved as the exercise found it
    bool hint;         // the next key shows on the keyboard picture
};

enum class KeyResult { Next, LineEnd, Stop };

// One thing the screen shows for a key, in the order they come.
struct Shown {
    enum Kind {
        Echo,        // the key at the cursor
        PlainEcho,   // the key at the cursor, in the input colours
        ErrorEcho,   // the key (a blank or Return as "_") in the error colours
        Rubout,      // the last character taken back
        Beep,
        LeftOut,     // n left-out words as "_"
        Errors,      // the error counters: n in the line, total of them all
        Lines,       // free writing: a line went into the typed lines
        TypedLine,   // the input row anew with line, the cursor at n
    } kind;
    int n = 0, total = 0;
    std::string line{};
};

// What a key did: whether the line or the exercise ends, and what shows.
struct KeyOutcome {
    KeyResult result = KeyResult::Next;
    std::vector<Shown> shown;
};

// The character the text expects next: the text's own, or the line end's
// blank; 0 where nothing is expected (free writing, the Return line end).
int Expected(const TypingRun &r);

// Takes key c, typed t seconds into the exercise and at ms on the console
// clock, into r and TheAttempt: counts it, compares it with the text, marks
// errors in the typed line and starts the line again when they pass the
// limit.
KeyOutcome TakeKey(TypingRun &r, int c, int t, long long ms);
