#!/bin/sh
# Starts Velmor from its distribution tree with the configuration menu.
self=$(readlink -f -- "$0") || exit 1
exec "$(dirname -- "$self")/velmor.sh" -c "$@"
