#!/bin/sh
# Starts Velmor from its distribution tree: the program, its lessons, its
# help and the help viewer all live in VM/, which is also where results and
# the local settings are kept.
base=$(CDPATH= cd -- "$(dirname -- "$0")" && pwd -P) || exit 1
cd "$base/VM" || exit 1
PATH="$base/VM:$PATH"
export PATH
exec ./velmor "$@"
