// The typing trainer's entry point.
#include <csignal>
#include <cstdlib>

#include "klasse.h"
#include "program.h"

int main(int argc, char **argv) {
    // Without TZ the C library looks at /etc/localtime again on every time
    // conversion, and the exercises convert times on every key.
    setenv("TZ", ":/etc/localtime", 0);
    // A file-size limit is a write error like a full disk, with its message
    // and its roll-back, not the end of the program.
    signal(SIGXFSZ, SIG_IGN);
    // First of all, while the program still holds its group.
    if (int rc = PrepareClass(); rc >= 0) return rc;
    return RunVelmor(argc, argv);
}
