// The typing trainer's entry point.
#include "velmor20.h"

int main(int argc, char **argv) { return RunVelmor(argc, argv); }
