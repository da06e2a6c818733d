// The typing trainer's entry point.
#include <cstdlib>

#include "velmor20.h"

int main(int argc, char **argv) {
    // Without TZ the C library looks at /etc/localtime again on every time
    // conversion, and the exercises convert times on every key.
    setenv("TZ", ":/etc/localtime", 0);
    return RunVelmor(argc, argv);
}
