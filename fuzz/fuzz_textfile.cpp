// The exercise text reader on arbitrary file contents: every line it keeps
// obeys the file rules, whatever the bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "testbackend.h"
#include "texts.h"
#include "velmor20.h"

namespace {

std::string dir;

// The directory goes when the fuzzer ends.
void RemoveDir() { std::filesystem::remove_all(dir); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (dir.empty()) {
        char tmpl[] = "/tmp/velmor-fuzz-XXXXXX";
        dir = mkdtemp(tmpl);
        atexit(RemoveDir);
    }
    FILE *fp = fopen((dir + "/F.VMT").c_str(), "wb");
    if (!fp) return 0;
    fwrite(data, 1, size, fp);
    fclose(fp);

    TestReset();
    ResetVelmorState();
    TestKey(13);  // closes a refusal, should there be one
    ReadTextFile(dir.c_str(), "F.VMT");
    if (TheText.Zeilen < 1 || TheText.ErsteText < -1 || TheText.ErsteText > TheText.Zeilen) abort();
    for (int i = 0; i < TheText.Zeilen; ++i) {
        const char *line = TheText.TextZeile[i] ? TheText.TextZeile[i] : "";
        size_t len = strlen(line);
        if (len > SHOWLEN - 1 || (i > 0 && i == TheText.Zeilen - 1 && len == 0)) abort();
        for (size_t k = 0; k < len; ++k) {
            unsigned char c = static_cast<unsigned char>(line[k]);
            if (c < 32 && c != 21) abort();
        }
    }
    return 0;
}
