// The checksum trailer that the build appends to the program file: a magic
// word and a 64-bit FNV-1a hash of every byte before the trailer, so that a
// byte-for-byte copy still verifies and any changed byte does not. The hash
// takes eight bytes a step: start-up reads the whole program file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>

constexpr char CHECKSUM_MAGIC[] = "VELMORCK";
constexpr int CHECKSUM_MAGIC_LEN = 8;
constexpr int CHECKSUM_TRAILER_LEN = CHECKSUM_MAGIC_LEN + 8;

// What a program file says about its checksum.
struct ChecksumInfo {
    bool readable = false;    // the file could be read to its end
    bool hasTrailer = false;  // it ends with a trailer
    long long dataLen = 0;    // bytes before the trailer (all bytes without one)
    uint64_t stored = 0;      // the hash the trailer holds
    uint64_t actual = 0;      // the hash of the bytes before the trailer
};

// Hashes the first len bytes of fp from its start; false on a read error.
inline bool HashFilePrefix(FILE *fp, long long len, uint64_t &hash) {
    hash = 14695981039346656037ull;
    unsigned char buf[1 << 16];
    if (fseek(fp, 0, SEEK_SET) != 0) return false;
    while (len > 0) {
        size_t want = len < static_cast<long long>(sizeof buf) ? static_cast<size_t>(len) : sizeof buf;
        size_t got = fread(buf, 1, want, fp);
        if (got == 0) return false;
        size_t i = 0;
        for (; i + 8 <= got; i += 8) {
            uint64_t word;
            memcpy(&word, buf + i, 8);
            hash = (hash ^ word) * 1099511628211ull;
        }
        for (; i < got; ++i) hash = (hash ^ buf[i]) * 1099511628211ull;
        len -= static_cast<long long>(got);
    }
    return true;
}

// Reads the trailer of the file at path and hashes what precedes it.
inline ChecksumInfo ReadChecksum(const char *path) {
    ChecksumInfo info;
    FILE *fp = fopen(path, "rb");
    if (!fp) return info;
    unsigned char tail[CHECKSUM_TRAILER_LEN];
    long long size = fseek(fp, 0, SEEK_END) == 0 ? ftell(fp) : -1;
    if (size >= CHECKSUM_TRAILER_LEN && fseek(fp, size - CHECKSUM_TRAILER_LEN, SEEK_SET) == 0 &&
        fread(tail, 1, sizeof tail, fp) == sizeof tail && memcmp(tail, CHECKSUM_MAGIC, CHECKSUM_MAGIC_LEN) == 0) {
        info.hasTrailer = true;
        for (int i = 7; i >= 0; --i) info.stored = (info.stored << 8) | tail[CHECKSUM_MAGIC_LEN + i];
    }
    info.dataLen = info.hasTrailer ? size - CHECKSUM_TRAILER_LEN : size;
    info.readable = size >= 0 && HashFilePrefix(fp, info.dataLen, info.actual);
    fclose(fp);
    return info;
}

// The trailer that certifies a file whose bytes hash to sum.
inline void MakeTrailer(uint64_t sum, unsigned char out[CHECKSUM_TRAILER_LEN]) {
    memcpy(out, CHECKSUM_MAGIC, CHECKSUM_MAGIC_LEN);
    for (int i = 0; i < 8; ++i) out[CHECKSUM_MAGIC_LEN + i] = static_cast<unsigned char>(sum >> (8 * i));
}
