// The checksums that the build puts into the program file. A trailer, a
// magic word and a 64-bit FNV-1a hash of every byte before it, so that a
// byte-for-byte copy still verifies and any changed byte does not. And, for
// a file that a distribution's strip step rewrote (which drops the trailer
// with the symbols), the hash of the loaded segments, the bytes that run,
// kept in a slot of the program's own read-only data. The hash takes eight
// bytes a step: start-up reads the whole program file.
#pragma once
#include <link.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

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

constexpr uint64_t HASH_START = 14695981039346656037ull;

// Goes on hashing len bytes at data; whole eight-byte words first, so that
// pieces whose lengths are multiples of eight hash as one.
inline uint64_t HashBytes(uint64_t hash, const unsigned char *data, size_t len) {
    size_t i = 0;
    for (; i + 8 <= len; i += 8) {
        uint64_t word;
        memcpy(&word, data + i, 8);
        hash = (hash ^ word) * 1099511628211ull;
    }
    for (; i < len; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
    return hash;
}

// Hashes the first len bytes of fp from its start; false on a read error.
inline bool HashFilePrefix(FILE *fp, long long len, uint64_t &hash) {
    hash = HASH_START;
    // Small enough that the stack of a start-up stays small; the reads
    // cost next to nothing beside the hashing.
    unsigned char buf[1 << 13];
    if (fseek(fp, 0, SEEK_SET) != 0) return false;
    while (len > 0) {
        size_t want = len < static_cast<long long>(sizeof buf) ? static_cast<size_t>(len) : sizeof buf;
        size_t got = fread(buf, 1, want, fp);
        if (got == 0) return false;
        hash = HashBytes(hash, buf, got);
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

// The section of the slot for the hash of the loaded segments, and the
// slot's magic word; the hash follows the word.
constexpr char SEGMENTS_SECTION[] = ".velmor_check";
constexpr char SEGMENTS_MAGIC[] = "VELMORSG";
constexpr size_t SEGMENTS_SLOT_LEN = 16;

// What an ELF file of this machine says about the hash of its loaded
// segments.
struct SegmentsInfo {
    bool hasSlot = false;  // it is a program with the slot
    size_t slot = 0;       // where the slot lies in the file
    uint64_t stored = 0;   // the hash the slot holds
    uint64_t actual = 0;   // the hash of the loaded segments, the slot's hash as zeros
};

// Finds the slot and hashes the loaded segments of the file's bytes; no
// slot for anything but a well-formed program of this machine's kind.
inline SegmentsInfo ReadSegments(std::string_view file) {
    SegmentsInfo info;
    auto inside = [&](uint64_t at, uint64_t len) { return at <= file.size() && len <= file.size() - at; };
    ElfW(Ehdr) eh;
    if (!inside(0, sizeof eh)) return info;
    memcpy(&eh, file.data(), sizeof eh);
    constexpr int nativeClass = __ELF_NATIVE_CLASS == 64 ? ELFCLASS64 : ELFCLASS32;
    if (memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != nativeClass ||
        eh.e_shstrndx >= eh.e_shnum || eh.e_shentsize != sizeof(ElfW(Shdr)) || eh.e_phentsize != sizeof(ElfW(Phdr)) ||
        !inside(eh.e_shoff, uint64_t{eh.e_shnum} * sizeof(ElfW(Shdr))) ||
        !inside(eh.e_phoff, uint64_t{eh.e_phnum} * sizeof(ElfW(Phdr))))
        return info;
    auto section = [&](unsigned i) {
        ElfW(Shdr) sh;
        memcpy(&sh, file.data() + eh.e_shoff + i * sizeof sh, sizeof sh);
        return sh;
    };
    ElfW(Shdr) names = section(eh.e_shstrndx);
    for (unsigned i = 0; i < eh.e_shnum && !info.hasSlot; ++i) {
        ElfW(Shdr) sh = section(i);
        if (sh.sh_name < names.sh_size && inside(names.sh_offset + sh.sh_name, sizeof SEGMENTS_SECTION) &&
            memcmp(file.data() + names.sh_offset + sh.sh_name, SEGMENTS_SECTION, sizeof SEGMENTS_SECTION) == 0 &&
            sh.sh_size == SEGMENTS_SLOT_LEN && inside(sh.sh_offset, SEGMENTS_SLOT_LEN) &&
            memcmp(file.data() + sh.sh_offset, SEGMENTS_MAGIC, 8) == 0) {
            info.hasSlot = true;
            info.slot = sh.sh_offset;
        }
    }
    if (!info.hasSlot) return info;
    memcpy(&info.stored, file.data() + info.slot + 8, 8);
    // The header's words on sections change when a strip step drops some;
    // they play no part in running the program.
    std::string copy(file);
    memset(copy.data() + info.slot + 8, 0, 8);
    ElfW(Ehdr) header = eh;
    header.e_shoff = 0;
    header.e_shnum = 0;
    header.e_shstrndx = 0;
    memcpy(copy.data(), &header, sizeof header);
    const auto *bytes = reinterpret_cast<const unsigned char *>(copy.data());
    info.actual = HASH_START;
    for (unsigned i = 0; i < eh.e_phnum; ++i) {
        ElfW(Phdr) ph;
        memcpy(&ph, file.data() + eh.e_phoff + i * sizeof ph, sizeof ph);
        if (ph.p_type != PT_LOAD) continue;
        if (!inside(ph.p_offset, ph.p_filesz)) return SegmentsInfo{};
        info.actual = HashBytes(info.actual, bytes + ph.p_offset, ph.p_filesz);
    }
    return info;
}

// The whole file at path, or false when it cannot be read.
inline bool ReadWholeFile(const char *path, std::string &bytes) {
    FILE *fp = fopen(path, "rb");
    if (!fp) return false;
    char buf[1 << 13];
    for (size_t n; (n = fread(buf, 1, sizeof buf, fp)) > 0;) bytes.append(buf, n);
    bool ok = !ferror(fp);
    fclose(fp);
    return ok;
}
