// Every program-wide variable of the installer, with its initial value,
// and the way back to those values.
#include "install.h"

const char *ProgName = "Velmor";
const char *TestFile = "velmor.sh";
const char *ConfigFile = "vmconfig.sh";
char MainDir[PATHSIZE];
char FromDir[PATHSIZE];
std::vector<std::string> Written;
std::vector<std::string> Made;
int DirError = 0;
bool CopiedAll = false;

namespace {

constexpr std::array<SubDirs, NUMDIRS> InitialDirs = {{
    {"", "Hauptverzeichnis", SD_ALWAYS},
    {"LEHRER", "Zusatzprogramme f\x81r Lehrer", 0},
    {"VM", "das Programmverzeichnis", SD_ALWAYS},
    {"VM/LEKTION", "Lehrbuch-Lektionen", 0},
    {"VM/UEBUNGEN", "\x9A" "bungstexte", 0},
    {"VM/TEXTE", "weitere \x9A" "bungstexte", 0},
}};

} // namespace

std::array<SubDirs, NUMDIRS> Dirs = InitialDirs;

void ResetInstall() {
    MainDir[0] = 0;
    FromDir[0] = 0;
    Dirs = InitialDirs;
    Written.clear();
    Made.clear();
    DirError = 0;
    CopiedAll = false;
}
