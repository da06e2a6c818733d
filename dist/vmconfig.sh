#!/bin/sh
# Starts Velmor from its distribution tree with the configuration menu.
base=$(CDPATH= cd -- "$(dirname -- "$0")" && pwd -P) || exit 1
cd "$base/VM" || exit 1
PATH="$base/VM:$PATH"
export PATH
exec ./velmor -c "$@"
