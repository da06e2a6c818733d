// The check number of a saved result: a weighted sum of its counters and
// settings, folded to 16 bits, so that a changed figure rarely still fits.
// The trainer writes it and the class report recomputes it, so both take
// it from here.
#pragma once
#include <cstdint>

inline int CheckNumber(int anschlaege, int fehler, int sekunden, int min10, int korr, int fehlerMax, int ab,
                       int block) {
    uint32_t sum = 31u * static_cast<uint32_t>(anschlaege) + 1009u * static_cast<uint32_t>(fehler) +
                   7u * static_cast<uint32_t>(sekunden) + 4001u * static_cast<uint32_t>(min10) +
                   2003u * static_cast<uint32_t>(korr) + 257u * static_cast<uint32_t>(fehlerMax) +
                   8009u * static_cast<uint32_t>(ab) + 16001u * static_cast<uint32_t>(block);
    return static_cast<int16_t>(static_cast<uint16_t>(sum ^ 0x5A3Cu));
}
