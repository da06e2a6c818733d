#!/bin/sh
# Starts Velmor from its distribution tree with the configuration menu.
exec "$(dirname -- "$0")/velmor.sh" -c "$@"
