// The reason for a directory failure as a row of the installer's messages.
#include <string>

#include "install.h"
#include "platform.h"

std::string ReasonLine() { return DirError ? "  Grund: " + SystemReason(DirError) + ".  \n" : ""; }
