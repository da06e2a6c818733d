// Build step: stamps the hash of the loaded segments into the program's
// slot, then appends the checksum trailer to the program file, replacing
// one that is already there, so that running it twice changes nothing.
#include <cstdio>
#include <filesystem>

#include "../checksum.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <program file>\n", argv[0]);
        return 2;
    }
    ChecksumInfo info = ReadChecksum(argv[1]);
    if (!info.readable) {
        fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    std::error_code ec;
    std::filesystem::resize_file(argv[1], static_cast<uintmax_t>(info.dataLen), ec);
    std::string bytes;
    SegmentsInfo segments;
    if (!ec && ReadWholeFile(argv[1], bytes) && (segments = ReadSegments(bytes)).hasSlot) {
        FILE *fp = fopen(argv[1], "r+b");
        bool ok = fp && fseek(fp, static_cast<long>(segments.slot + 8), SEEK_SET) == 0 &&
                  fwrite(&segments.actual, 8, 1, fp) == 1;
        if (fp) ok = fclose(fp) == 0 && ok;
        if (!ok) {
            fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
            return 1;
        }
        info = ReadChecksum(argv[1]);
    }
    unsigned char trailer[CHECKSUM_TRAILER_LEN];
    MakeTrailer(info.actual, trailer);
    FILE *fp = ec ? nullptr : fopen(argv[1], "ab");
    bool ok = fp && fwrite(trailer, 1, sizeof trailer, fp) == sizeof trailer;
    if (fp) ok = fclose(fp) == 0 && ok;
    if (!ok) {
        fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
