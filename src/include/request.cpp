#include "request.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "console.h"

// Read at every draw, so callers may change them before a box opens.
int FR_BORDER = 15, FR_BACKGR = 1, FR_FILE = 14, FR_HI_BACK = 7, FR_HI_FILE = 0;

void ResetRequest() {
    FR_BORDER = 15;
    FR_BACKGR = 1;
    FR_FILE = 14;
    FR_HI_BACK = 7;
    FR_HI_FILE = 0;
}

void SetRequesterColours(const RequesterColours &c) {
    FR_BORDER = c.border;
    FR_BACKGR = c.background;
    FR_FILE = c.text;
    FR_HI_BACK = c.highlightBack;
    FR_HI_FILE = c.highlightText;
}

namespace {

// A message box on the screen and the rectangle it covers.
// The cells it covers come back when it ends.
struct Box {
    int l, t, w, h;
    SavedRect covered;
};

// Number of lines (each ended by LF) and the longest of them; CRs take no
// room.
void Measure(const char *text, int &lines, int &longest) {
    lines = longest = 0;
    int len = 0;
    for (const char *p = text; *p; ++p) {
        if (*p == '\n') {
            ++lines;
            if (len > longest) longest = len;
            len = 0;
        } else if (*p != '\r') {
            ++len;
        }
    }
}

// Opens a centred box for text, at least minWidth wide, with a button or
// input row under the text. A box too large for the screen is cut to 80 x 24
// cells: writing the last cell of row 25 would scroll the screen.
Box OpenBox(const char *title, const char *text, int minWidth) {
    int lines, longest;
    Measure(text, lines, longest);
    int w = longest + 2;
    if (w < minWidth) w = minWidth;
    if (w > SCREEN_W) w = SCREEN_W;
    int h = lines + 3;
    if (h > SCREEN_H - 1) h = SCREEN_H - 1;
    int l = SCREEN_W / 2 - w / 2;
    int t = SCREEN_H / 2 - h / 2;
    if (l < 1) l = 1;
    if (t < 1) t = 1;
    Box b{l, t, w, h, SavedRect(l, t, l + w - 1, t + h - 1)};

    Colors(FR_BORDER, FR_BACKGR);
    Border(title, b.l, b.t, b.w, b.h);
    Colors(FR_FILE, FR_BACKGR);
    const char *p = text;
    for (int row = 0; row < b.h - 3; ++row) {
        gotoxy(b.l + 1, b.t + 1 + row);
        int col = 0;
        for (; *p != '\n'; ++p)
            if (*p != '\r' && col < b.w - 2) {
                putch(static_cast<unsigned char>(*p));
                ++col;
            }
        ++p;
        for (; col < b.w - 2; ++col) putch(' ');
    }
    return b;
}

// The button row with button sel (from 0) highlighted.
void DrawButtons(const Box &b, const char *keys, int sel) {
    Colors(FR_FILE, FR_BACKGR);
    gotoxy(b.l + 1, b.t + b.h - 2);
    int inner = b.w - 2;
    int col = 0;
    for (int pad = (b.w - 4 - static_cast<int>(strlen(keys))) / 2; col < pad; ++col) putch(' ');
    int button = 0;
    for (const char *p = keys; *p && col < inner; ++p, ++col) {
        if (*p == '|') {
            ++button;
            Colors(FR_FILE, FR_BACKGR);
            putch(' ');
            continue;
        }
        if (button == sel) Colors(FR_HI_FILE, FR_HI_BACK);
        else Colors(FR_FILE, FR_BACKGR);
        putch(static_cast<unsigned char>(*p));
    }
    Colors(FR_FILE, FR_BACKGR);
    for (; col < inner; ++col) putch(' ');
}

} // namespace

int Border(const char *title, int l, int t, int w, int h) {
    int right = l + w - 1;
    int pos = 1;
    if (title) {
        pos = (w - static_cast<int>(strlen(title))) / 2;
        if (pos < 1) pos = 1;
    }
    gotoxy(l, t);
    putch(0xC9);
    int x = l + 1;
    for (; x < l + pos; ++x) putch(0xCD);
    for (const char *p = title; p && *p && x < right; ++p, ++x) putch(static_cast<unsigned char>(*p));
    for (; x < right; ++x) putch(0xCD);
    putch(0xBB);
    for (int y = t + 1; y <= t + h - 2; ++y) {
        gotoxy(l, y);
        putch(0xBA);
        gotoxy(right, y);
        putch(0xBA);
    }
    gotoxy(l, t + h - 1);
    putch(0xC8);
    for (x = l + 1; x < right; ++x) putch(0xCD);
    putch(0xBC);
    return 0;
}

// Bell, backspace, line feed and carriage return would act on the console
// instead of taking their column, moving the rest of the field or the frame
// (a typed Ctrl-G, a directory name with a line break), so they show as "?".
int showstring(int x, int y, int start, const char *s, int len) {
    int n = static_cast<int>(strlen(s));
    if (start > n) start = n;
    gotoxy(x, y);
    for (int i = 0; i < len; ++i) {
        int c = start + i < n ? static_cast<unsigned char>(s[start + i]) : ' ';
        putch(c == 7 || c == 8 || c == 10 || c == 13 ? '?' : c);
    }
    return 0;
}

int getstring(int x, int y, char *s, int len, int max) {
    const std::string kept = s;
    _setcursortype(2);
    int n = static_cast<int>(strlen(s));
    int pos = n;
    int start = n > len ? n - len : 0;
    int result = 0;
    while (!result) {
        showstring(x, y, start, s, len);
        gotoxy(x + pos - start, y);
        int c = getch();
        if (c == 27 || c == 13) {
            result = c;
        } else if (c == 8) {
            if (pos > 0) {
                memmove(s + pos - 1, s + pos, n - pos + 1);
                --pos;
                --n;
            }
        } else if (c != 0) {
            if (n < max - 1) {
                memmove(s + pos + 1, s + pos, n - pos + 1);
                s[pos++] = static_cast<char>(c);
                ++n;
            } else if (pos < n) {
                // A full text keeps its length: the last character drops off.
                memmove(s + pos + 1, s + pos, n - pos - 1);
                s[pos++] = static_cast<char>(c);
            }
        } else {
            switch (int scan = getch()) {
            case SC_HOME: pos = 0; break;
            case SC_END: pos = n; break;
            case SC_LEFT: if (pos > 0) --pos; break;
            case SC_RIGHT: if (pos < n) ++pos; break;
            case SC_DEL:
                if (pos < n) {
                    memmove(s + pos, s + pos + 1, n - pos);
                    --n;
                }
                break;
            case SC_UP: case SC_PGUP: case SC_DOWN: case SC_PGDN: case SC_CTRL_PGDN: case SC_CTRL_PGUP:
                result = scan;
                break;
            default: break;
            }
        }
        if (pos < start) start = pos;
        if (pos - start > len) start = pos - len;
    }
    if (result == 27) strcpy(s, kept.c_str());
    return result;
}

int Request(const char *title, const char *text, const char *keys) {
    Box b = OpenBox(title, text, static_cast<int>(strlen(keys)) + 2);
    int buttons = 1;
    for (const char *p = keys; *p; ++p)
        if (*p == '|') ++buttons;
    int sel = 0;
    int result = -1;
    while (result < 0) {
        DrawButtons(b, keys, sel);
        int c = getch();
        if (c == 13) {
            result = sel + 1;
        } else if (c == 27) {
            result = 0;
        } else if (c == 0) {
            int scan = getch();
            if (scan == SC_LEFT || scan == SC_UP) sel = (sel + buttons - 1) % buttons;
            else if (scan == SC_RIGHT || scan == SC_DOWN) sel = (sel + 1) % buttons;
        }
    }
    return result;
}

int StringRequest(const char *title, const char *text, char *buf, int max) {
    Box b = OpenBox(title, text, 0);
    int row = b.t + b.h - 2;
    gotoxy(b.l + 1, row);
    putch(' ');
    gotoxy(b.l + b.w - 2, row);
    putch(' ');
    Colors(FR_HI_FILE, FR_HI_BACK);
    int result;
    do result = getstring(b.l + 2, row, buf, b.w - 4, max);
    while (result != 13 && result != 27);
    return result;
}

bool RefusePath(const std::string &path, size_t size) {
    if (path.size() < size) return false;
    std::string text = "\n  Der Pfad ist l\x84nger als " + std::to_string(size - 1) + " Zeichen:  \n  ..." +
                       path.substr(path.size() - 40) + "  \n\n";
    Request(" Problem ", text.c_str(), " OK ");
    return true;
}
