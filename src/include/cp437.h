// Code page 437 <-> Unicode. The programs keep every byte in code page 437;
// only the terminal backend and the readers of UTF-8 text files translate.
#pragma once
#include <string>
#include <string_view>

// The glyph a PC screen shows for each byte, control codes included.
extern const char32_t CP437_GLYPH[256];

// The glyph a PC screen shows for byte c.
char32_t Cp437ToUnicode(unsigned char c);

// The code page 437 byte for the Unicode character u, or -1 when the code
// page has none. Control characters below 32 map to themselves.
int UnicodeToCp437(char32_t u);

// The lower-case form of an ASCII letter or of Ä, Ö, Ü; every other code
// unchanged.
char Cp437Lower(char c);

// Appends the UTF-8 encoding of u to out.
void AppendUtf8(std::string &out, char32_t u);

// Code page 437 text as UTF-8, for standard output. Bytes below 32 stay
// control characters here, since this is line output, not screen cells.
std::string Cp437ToUtf8(std::string_view s);

// True when s is valid UTF-8 and holds at least one non-ASCII character.
bool IsUtf8Text(std::string_view s);

// Decodes one UTF-8 character from s at pos, which must lie inside s;
// returns the code point and advances pos past it, or returns -1 and
// advances by one byte on a malformed one.
long DecodeUtf8(std::string_view s, size_t &pos);

// What a German keyboard types for a typographic character of a UTF-8
// text: „ “ ” « » as ", ‚ ‘ ’ as ', dashes as -, … as ..., the many spaces as a
// blank. Empty for a character that has no stand-in, and for the
// invisible ones (soft hyphen, zero-width characters) that are to vanish;
// Invisible tells these apart.
std::string_view TypedStandIn(char32_t u);
bool Invisible(char32_t u);

// UTF-8 text converted to code page 437; characters without a code are
// dropped.
std::string Utf8ToCp437(std::string_view s);
