// The integrity self-test of the program's own file.
#include <unistd.h>

#include <string>

#include "checksum.h"
#include "program.h"
#include "request.h"

// The slot the build stamps with the hash of the loaded segments. It lies
// in read-only data that loads with the program, so a strip step keeps it;
// the program reads it from its file, never from memory.
[[gnu::section(".velmor_check"), gnu::used]] const char SegmentsSlot[SEGMENTS_SLOT_LEN] = {
    'V', 'E', 'L', 'M', 'O', 'R', 'S', 'G'};

int CheckProgramFile(const char *path) {
    ChecksumInfo info = ReadChecksum(path);
    if (!info.readable) return SELFTEST_UNREADABLE;
    if (info.hasTrailer) return info.stored == info.actual ? SELFTEST_OK : SELFTEST_CHANGED;
    // Stripped: what is left to check is every byte that runs.
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return SELFTEST_UNREADABLE;
    SegmentsInfo segments = ReadSegments(bytes);
    if (!segments.hasSlot) return SELFTEST_NO_CHECKSUM;
    return segments.stored == segments.actual ? SELFTEST_OK : SELFTEST_CHANGED;
}

void SelfTestFile(const char *path) {
    switch (CheckProgramFile(path)) {
    case SELFTEST_OK: return;
    case SELFTEST_UNREADABLE:
        Request(" Warnung ", "\n  Die Programmdatei kann nicht gelesen  \n  und daher nicht gepr\x81" "ft werden.  \n\n", " OK ");
        return;
    case SELFTEST_NO_CHECKSUM:
        Request(" Warnung ", "\n  Die Programmdatei hat keine Pr\x81" "fsumme.  \n  Sie ist unvollst\x84ndig oder ver\x84ndert.  \n\n",
                " OK ");
        return;
    default:
        Request(" Warnung ", "\n  Die Programmdatei ist ver\x84ndert worden!  \n  Bitte installieren Sie Velmor neu.  \n\n",
                " OK ");
        return;
    }
}

void SelfTest(const char *argv0) {
    // The kernel's link finds the file however the program was started;
    // argv[0] serves where /proc is not mounted.
    const char *self = "/proc/self/exe";
    SelfTestFile(access(self, R_OK) == 0 ? self : argv0);
}
