// The menu command that loads another printer driver.
#include <cstring>
#include <string>

#include "druckert.h"
#include "filereq.h"
#include "mainmenu.h"
#include "platform.h"
#include "request.h"
#include "settings.h"
#include "texts.h"

// Returns 1 only after a new driver has been loaded; leaving the requester, a refused path and a
// failed read all give 0.
int LoadPrinter() {
    char path[256];
    strlcopy(path, TheSettings.VMTDir, sizeof path);
    char name[FR_NAMELEN] = "";
    char wc[15] = "*.VMP";
    // Leaving the requester keeps the driver in use.
    if (!FileReq(" W\x84hle einen Druckertreiber! ", path, name, wc, TheSettings.FileReqFlags | FR_FILESONLY)) return 0;
    std::string full = JoinPath(path, name);
    // Checked against the size of PrinterDriverName, where the path is stored below, and before
    // FreePrinter, so a refused path leaves the present driver loaded.
    if (RefusePath(full, sizeof PrinterDriverName)) return 0;
    const char *driver = full.c_str();
    FreePrinter();
    if (!ReadPrinter(driver)) {
        Request(" Problem ", "\n  Ich kann den angegebenen Druckertreiber nicht laden!  \n\n", " OK ");
        return 0;
    }
    // Noted only once the driver has been read.
    strlcopy(PrinterDriverName, driver, sizeof PrinterDriverName);
    std::string text = "\n  Druckertreiber " + ShownName(name) + "  \n  ist geladen.\n  Der Ausdruck geht nach " +
                       PrinterName + ".\n\n";
    Request("", text.c_str(), " OK ");
    return 1;
}
