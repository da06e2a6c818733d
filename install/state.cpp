#include "install.h"

#include <cstring>

const char *ProgName = "Velmor";
const char *TestFile = "velmor.sh";
const char *ConfigFile = "vmconfig.sh";
char MainDir[PATHSIZE];
char FromDir[PATHSIZE];
char Buffer[1024];
SubDirs Dirs[NUMDIRS];
std::vector<std::string> Written;
std::vector<std::string> Made;
int DirError = 0;
bool CopiedAll = false;

namespace {

const SubDirs InitialDirs[NUMDIRS] = {
    {"", "Hauptverzeichnis", SD_ALWAYS},
    {"LEHRER", "Zusatzprogramme f\x81r Lehrer", 0},
    {"VM", "das Programmverzeichnis", SD_ALWAYS},
    {"VM/LEKTION", "Lehrbuch-Lektionen", 0},
    {"VM/UEBUNGEN", "\x9A" "bungstexte", 0},
    {"VM/TEXTE", "weitere \x9A" "bungstexte", 0},
};

} // namespace

void ResetInstall() {
    MainDir[0] = 0;
    FromDir[0] = 0;
    memcpy(Dirs, InitialDirs, sizeof Dirs);
    Written.clear();
    Made.clear();
    DirError = 0;
    CopiedAll = false;
}

namespace {

// The table is in force from program start, before any reset.
const bool initialised = (ResetInstall(), true);

} // namespace
