// Result blocks in the layout the trainer saves, for the report's tests.
#pragma once
#include <cstdio>
#include <string>

#include "checknumber.h"

struct BlockFigures {
    int anschlaege = 120, fehler = 3, sekunden = 60;
    int lauf = 0; // running-text speed; 0 for the copy exercise
    int ab = 0, block = 0, korr = 1, fehlerMax = 2, min10 = 0;
    std::string text = "LEKT01.VMT";
    std::string when = "24.12.2026  9:05:07"; // "" for the previous result
};

// The block in code page 437 with CR LF line ends, its check number right.
inline std::string BlockText(const BlockFigures &f, int checkOffset = 0) {
    auto yes = [](int v) { return v ? "  ja" : "nein"; };
    int check =
        CheckNumber(f.anschlaege, f.fehler, f.sekunden, f.min10, f.korr, f.fehlerMax, f.ab, f.block) + checkOffset;
    char buf[1024];
    std::string s = f.when.empty() ? "Letzter Text: (" + std::to_string(check) + ")\r\n"
                                   : "Aktueller Text: (" + std::to_string(check) + ")       " + f.when + "\r\n";
    snprintf(buf, sizeof buf, "  Anschl\x84ge: %5d     Markierungen: %5d     Sekunden: %5d\r\n", f.anschlaege, f.fehler,
             f.sekunden);
    s += buf;
    snprintf(buf, sizeof buf, "  A pro min: %5d     Text:   %s\r\nEinstellungen:\r\n",
             f.sekunden > 0 ? f.anschlaege * 60 / f.sekunden : 0, f.text.c_str());
    s += buf;
    if (f.lauf) {
        snprintf(buf, sizeof buf, "  Laufschrift mit %d Anschl\x84gen pro min.\r\n", f.lauf);
    } else {
        snprintf(buf, sizeof buf,
                 "  Abschreiben:   %4s  Blockschreiben: %4s\r\n  mit Korrektur: %4s  ZE=Leertaste:     ja\r\n"
                 "  max. Fehler:   %4d  Zeilenwiederh.:    1\r\n",
                 yes(f.ab), yes(f.block), yes(f.korr), f.fehlerMax);
    }
    s += buf;
    s += "  Tastenfeld:    Ein\r\n";
    if (f.min10) s += "  10-Minuten-Abschrift\r\n";
    s += "\r\n  1 abc d\x08_ef\r\n  2 \r\n";
    return s;
}

// The name line that precedes a current result.
inline std::string NameLine(const std::string &cp437Name) { return "\r\nName: " + cp437Name + "\r\n"; }
