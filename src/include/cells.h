// The screen's cells and the key codes: what the console layer and its
// backends share. The terminal backend cannot include console.h, whose
// getch collides with the one of curses.
#pragma once

constexpr int SCREEN_W = 80;
constexpr int SCREEN_H = 25;

// One screen cell: a code page 437 byte and an attribute (bits 0-3
// foreground, 4-6 background, 7 blink).
struct Cell {
    unsigned char ch;
    unsigned char attr;
};

// Scan codes of the extended keys, delivered by getch as 0 and then the code.
enum ScanCode {
    SC_F1 = 59, SC_F2 = 60, SC_F3 = 61, SC_F4 = 62, SC_F5 = 63, SC_F6 = 64,
    SC_F7 = 65, SC_F8 = 66, SC_F9 = 67, SC_F10 = 68,
    SC_HOME = 71, SC_UP = 72, SC_PGUP = 73, SC_LEFT = 75, SC_RIGHT = 77,
    SC_END = 79, SC_DOWN = 80, SC_PGDN = 81, SC_INS = 82, SC_DEL = 83,
    SC_CTRL_LEFT = 115, SC_CTRL_RIGHT = 116, SC_CTRL_PGDN = 118, SC_CTRL_PGUP = 132,
};

// Backends report an extended key as ExtKey(scan); plain keys are 1-255.
constexpr int ExtKey(int scan) { return 0x100 | scan; }
constexpr bool IsExtKey(int key) { return (key & 0x100) != 0; }
