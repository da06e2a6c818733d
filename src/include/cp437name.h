// File names: code page 437 inside the programs, the file system's bytes on
// disk. Every name the system gives comes back to it byte for byte, also
// one code page 437 cannot spell.
#pragma once
#include <string>
#include <string_view>

// Inside a name, this byte and the one after it stand for that one byte of
// the name on disk. Characters the code page lacks, bytes that are no
// UTF-8 and this byte itself are kept so.
constexpr char NAME_RAW = 0x7F;

// The glyph a name shows for each character the code page lacks.
constexpr char NAME_STANDIN = static_cast<char>(0xFE);

// The name to hand to the system for a name inside the programs.
std::string OsName(const char *cp437);
// The name inside the programs for a name the system gives:
// OsName(FromOsName(x)) is x for every x.
std::string FromOsName(const char *os);

// The name as the screen shows it and patterns match it: one stand-in
// glyph for each character kept raw, and a letter written decomposed
// (U and a combining diaeresis) as the code page's letter.
std::string ShownName(std::string_view name);
