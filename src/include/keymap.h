// What the keys of a terminal mean to the programs, apart from the terminal
// library that reads them: typed characters become code page 437 bytes and
// named terminal keys become PC scan codes.
#pragma once
#include <climits>
#include <span>
#include <string_view>

// The key code (a code page 437 byte 1-255, as BackendReadKey returns it)
// for the character u read from the keyboard, or -1 when the code page has
// no such character and the key is to be dropped.
int KeyFromChar(char32_t u);

// The key code for Alt with the character u, as a PC keyboard gives it:
// ExtKey(scan) of the key that carries the letter, digit or control key,
// -1 for a character the PC has no Alt key for.
int AltKey(char32_t u);

// The bytes of a typed character read so far, in the encoding of the
// locale (LC_CTYPE), or in UTF-8 when utf8 is set: for a terminal that
// sends UTF-8 under a locale that has no such characters; start empty.
struct TypedBytes {
    char bytes[MB_LEN_MAX];
    size_t len = 0;
    bool utf8 = false;
};

// Adds the byte b. Returns true with the character in u once it is
// complete. A byte that cannot begin or continue a character of the locale
// is dropped, together with the unfinished character it breaks into; a
// byte that begins a new character after it is kept.
bool TypedByte(TypedBytes &typed, unsigned char b, char32_t &u);

// The key code for a terminal key known by its curses or terminfo name
// ("KEY_LEFT", "KEY_F(5)", "kLFT5"): ExtKey(scan) for an extended key, 8 or
// 13 for Backspace or Enter, -1 for a key the programs do not know.
int KeyFromName(std::string_view name);

// An escape sequence that common terminals send for a key which their
// terminfo entry may not name, and the key code it stands for.
struct RawKey {
    const char *seq;
    int key;
};

// Every such sequence; the backend teaches the terminal library those that
// the terminal's own description does not already define.
std::span<const RawKey> RawKeys();
