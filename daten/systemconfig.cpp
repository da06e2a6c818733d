// Where this program finds the installation's global configuration: a
// path fixed when it is built, never one a user could name.
#include "klasse.h"

const char *SystemConfigPath() { return VELMOR_SYSTEM_CONFIG; }
