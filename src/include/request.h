// Framed message boxes with button rows, one-line input and the line editor.
// Every box opens centred over the screen, owns the keyboard until it
// closes and then puts the screen under it back. Colours are not restored,
// and the line editor leaves the cursor shown.
#pragma once
#include <cstddef>
#include <string>

// Requester colours, read at every draw; the file requester uses them too.
extern int FR_BORDER, FR_BACKGR, FR_FILE, FR_HI_BACK, FR_HI_FILE;

// Every requester colour, to be set as one.
struct RequesterColours {
    int border, background, text, highlightBack, highlightText;
};
void SetRequesterColours(const RequesterColours &c);

// Draws a double-line frame of w x h cells at column l, row t in the
// current colours, title (may be null) centred in its top edge; the inside
// stays. The result carries nothing.
int Border(const char *title, int l, int t, int w, int h);
// Writes len characters at (x, y): s from character start on, then blanks;
// bell, backspace, LF and CR show as "?". The result carries nothing.
int showstring(int x, int y, int start, const char *s, int len);
// Edits s (a buffer of max bytes) in a field of len columns at (x, y) and
// shows the cursor. Returns the key that ended it: 13 (Enter), 27 (Escape;
// s is given back as it was) or the scan code SC_UP, SC_PGUP, SC_DOWN,
// SC_PGDN, SC_CTRL_PGUP or SC_CTRL_PGDN (s keeps the edits).
int getstring(int x, int y, char *s, int len, int max);
// Shows text (lines each ended by "\n") with the buttons of keys, labels
// separated by "|". Returns the button chosen with Enter, counted from 1,
// or 0 for Escape.
int Request(const char *title, const char *text, const char *keys);
// Shows text with an input field for buf (max bytes) two columns narrower
// than its longest line. Returns 13 for Enter (buf holds the input) or 27
// for Escape (buf unchanged).
int StringRequest(const char *title, const char *text, char *buf, int max);

// Refuses a path that does not fit the buffer of size bytes meant for it,
// in a requester that names the path's end; true when it was refused. A
// path is never cut to fit: the cut one names another file.
bool RefusePath(const std::string &path, size_t size);

// Puts every setting of this module back to its initial value (tests).
void ResetRequest();
