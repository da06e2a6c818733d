// The key decoding on arbitrary input: bytes and characters read from the
// terminal, terminal key names, Alt keys and the console's key queue.
// Whatever arrives, the programs see a code page 437 byte or 0 followed by
// a scan code they know.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cells.h"
#include "console.h"
#include "cp437.h"
#include "keymap.h"
#include "testbackend.h"

namespace {

bool KnownScan(int scan) {
    return (scan >= SC_F1 && scan <= SC_F10) || scan == SC_HOME || scan == SC_UP || scan == SC_PGUP ||
           scan == SC_LEFT || scan == SC_RIGHT || scan == SC_END || scan == SC_DOWN || scan == SC_PGDN ||
           scan == SC_INS || scan == SC_DEL || scan == SC_CTRL_LEFT || scan == SC_CTRL_RIGHT ||
           scan == SC_CTRL_PGDN || scan == SC_CTRL_PGUP;
}

bool ValidKey(int key) {
    if (key == -1) return true;
    if (IsExtKey(key)) return key == ExtKey(key & 0xFF) && KnownScan(key & 0xFF);
    return key >= 1 && key <= 255;
}

// What a typed character may become: a code page 437 byte or nothing.
bool CharKey(int key) { return key == -1 || (key >= 1 && key <= 255); }

// Alt with a letter, a digit, Escape, Backspace, Enter or Tab.
bool AltScan(int scan) {
    return scan == 1 || scan == 14 || (scan >= 16 && scan <= 25) || (scan >= 28 && scan <= 38) ||
           (scan >= 44 && scan <= 50) || (scan >= 120 && scan <= 129) || scan == 165;
}

// Typed bytes in UTF-8, read by the locale and by hand: whatever they are,
// every ASCII byte comes out as itself and in its place, every character
// becomes a key or nothing, and both readings give the same keys.
void CheckTypedBytes(std::string_view in) {
    std::vector<int> keys[2];
    for (bool utf8 : {false, true}) {
        TypedBytes typed;
        typed.utf8 = utf8;
        std::string ascii, kept;
        for (char b : in) {
            if (static_cast<unsigned char>(b) < 0x80) ascii += b;
            char32_t u;
            if (!TypedByte(typed, static_cast<unsigned char>(b), u)) continue;
            if (u < 0x80) kept += static_cast<char>(u);
            int key = KeyFromChar(u);
            if (!CharKey(key)) abort();
            if (key != -1) keys[utf8].push_back(key);
            int alt = AltKey(u);
            if (alt != -1 && (!IsExtKey(alt) || !AltScan(alt & 0xFF))) abort();
        }
        if (kept != ascii) abort();
    }
    if (keys[0] != keys[1]) abort();
}

// Every raw sequence is an escape sequence for a key the programs know.
void CheckRawKeys() {
    for (const RawKey &k : RawKeys())
        if (k.seq[0] != '\033' || strlen(k.seq) < 3 || !IsExtKey(k.key) || !ValidKey(k.key)) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool rawChecked = (CheckRawKeys(), setlocale(LC_CTYPE, "C.UTF-8"), true);
    (void)rawChecked;
    TestReset();
    std::string_view in(reinterpret_cast<const char *>(data), size);

    CheckTypedBytes(in);

    std::vector<int> keys;
    int named = KeyFromName(in);
    if (!ValidKey(named)) abort();
    if (named >= 0) keys.push_back(named);

    for (size_t pos = 0; pos < in.size();) {
        long u = DecodeUtf8(in, pos);
        if (u < 0) continue;
        int key = KeyFromChar(static_cast<char32_t>(u));
        if (!CharKey(key)) abort();
        if (u >= 32 && u < 127 && key != u) abort();
        if (key >= 0) keys.push_back(key);
    }
    // Code points beyond Unicode and surrogates from the raw bytes.
    for (size_t k = 0; k + 4 <= size; k += 4) {
        uint32_t u;
        memcpy(&u, data + k, 4);
        if (!CharKey(KeyFromChar(u))) abort();
    }

    // The console hands each key on as the programs read it.
    for (int key : keys) TestKey(key);
    for (int key : keys) {
        int c = getch();
        if (IsExtKey(key) ? (c != 0 || getch() != (key & 0xFF)) : c != key) abort();
    }
    if (TestScriptExhausted()) abort();
    return 0;
}
