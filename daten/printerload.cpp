// The menu command that loads another printer driver.
#include <cstring>
#include <string>

#include "velmor20.h"

int LoadPrinter() {
    char path[256];
    strlcopy(path, VMTDir, sizeof path);
    char name[FR_NAMELEN] = "";
    char wc[15] = "*.VMP";
    // Leaving the requester keeps the driver in use.
    if (!FileReq(" W\x84hle einen Druckertreiber! ", path, name, wc, FileReqFlags | 0x40)) return 0;
    char driver[256];
    strlcopy(driver, path, sizeof driver);
    size_t l = strlen(driver);
    if (l && driver[l - 1] != PATHSEP) strlappend(driver, "/", sizeof driver);
    strlappend(driver, name, sizeof driver);
    FreePrinter();
    if (!ReadPrinter(driver)) {
        Request(" Problem ", "\n  Ich kann den angegebenen Druckertreiber nicht laden!  \n\n", " OK ");
        return 0;
    }
    strlcopy(PrinterDriverName, driver, sizeof PrinterDriverName);
    std::string text = "\n  Druckertreiber " + ShownName(name) + "  \n  ist geladen.\n  Der Ausdruck geht nach " +
                       PrinterName + ".\n\n";
    Request("", text.c_str(), " OK ");
    return 1;
}
