// The printer-driver reader on arbitrary files, then a printout through the
// table it built.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "druckert.h"

// Passes the input through a file because ReadPrinter takes a path; the process id in the name
// keeps parallel fuzzing processes apart.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path = "/tmp/fuzz_printerdriver." + std::to_string(getpid());
    FILE *fp = fopen(path.c_str(), "wb");
    if (!fp) return 0;
    fwrite(data, 1, size, fp);
    fclose(fp);
    ReadPrinter(path.c_str());
    FILE *out = fopen("/dev/null", "wb");
    unsigned char all[256];
    // all[0] is 1 and all[254] is 255, so one zero-terminated string holds every nonzero byte.
    for (int i = 0; i < 255; ++i) all[i] = static_cast<unsigned char>(i + 1);
    all[255] = 0;
    StartPrinting(out);
    Print(out, all);
    EndPrinting(out);
    fclose(out);
    FreePrinter();
    unlink(path.c_str());
    return 0;
}
