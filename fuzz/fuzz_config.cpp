// The configuration reader on arbitrary files, on top of the full menu tree.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "config.h"
#include "configmenu.h"
#include "mainmenu.h"
#include "settings.h"
#include "testbackend.h"
#include "velmor20.h"

// Each input goes through a file on disk because ReadConfig takes a path, and is read only after
// state is reset and both menus are set up.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The process id keeps fuzzers running side by side from overwriting each other's file.
    static const std::string path = "/tmp/fuzz_config." + std::to_string(getpid());
    FILE *fp = fopen(path.c_str(), "wb");
    if (!fp) return 0;
    fwrite(data, 1, size, fp);
    fclose(fp);
    TestReset();
    ResetVelmorState();
    TheSettings.Flags |= FL_CFGMENU;
    SetUpMenu();
    SetUpConfigMenu();
    ReadConfig(path.c_str());
    ResetVelmorState();
    unlink(path.c_str());
    return 0;
}
