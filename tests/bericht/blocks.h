// Result blocks for the report's tests, written by the trainer's own block
// writer (formate/resultblock.h) with the figures a test varies.
#pragma once
#include <cstdio>
#include <ctime>
#include <string>

#include "figures.h"
#include "resultblock.h"

struct BlockFigures {
    int anschlaege = 120, fehler = 3, sekunden = 60;
    int lauf = 0; // running-text speed; 0 for the copy exercise
    int ab = 0, block = 0, korr = 1, fehlerMax = 2, min10 = 0;
    std::string text = "LEKT01.VMT";
    std::string when = "24.12.2026  9:05:07"; // "" for the previous result
};

// The block in code page 437 with CR LF line ends, as the trainer saves it;
// checkOffset is added to its check number, to make it wrong.
inline std::string BlockText(const BlockFigures &f, int checkOffset = 0) {
    // The name goes in its own line (NameLine), in code page 437.
    ResultBlock b{.file = {},
                  .current = !f.when.empty(),
                  .name = {},
                  .anschlaege = f.anschlaege,
                  .fehler = f.fehler,
                  .sekunden = f.sekunden,
                  .apmin = WholePerMinute(f.anschlaege, f.sekunden),
                  .lauf = f.lauf,
                  .text = f.text,
                  .ab = f.ab,
                  .block = f.block,
                  .korr = f.korr,
                  .min10 = f.min10,
                  .fehlerMax = f.fehlerMax,
                  .zeLeertaste = 1,
                  .wiederholungen = 1,
                  .tastenfeld = 1,
                  .typed = {},
                  .login = "",
                  .signature = 0};
    struct tm now {};
    sscanf(f.when.c_str(), "%d.%d.%d %d:%d:%d", &now.tm_mday, &now.tm_mon, &now.tm_year, &now.tm_hour, &now.tm_min,
           &now.tm_sec);
    now.tm_mon -= 1;
    now.tm_year -= 1900;
    std::string s;
    for (const std::string &line : BlockLines(b, now)) s += line;
    if (checkOffset) {
        size_t open = s.find('('), close = s.find(')');
        s.replace(open + 1, close - open - 1, std::to_string(std::stoi(s.substr(open + 1)) + checkOffset));
    }
    s += "  1 abc d\x08_ef\n  2 \n";
    std::string dos;
    for (char c : s) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return dos;
}

// The name line that precedes a current result.
inline std::string NameLine(const std::string &cp437Name) { return "\r\nName: " + cp437Name + "\r\n"; }
