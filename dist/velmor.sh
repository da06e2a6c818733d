#!/bin/sh
# Starts Velmor from its distribution tree: the program, its lessons, its
# help and the help viewer all live in VM/, which is also where results and
# the local settings are kept. A link to this script (on the desktop, in
# ~/bin) starts the tree the link points into.
self=$(readlink -f -- "$0") || exit 1
base=$(dirname -- "$self")
cd "$base/VM" || exit 1
PATH="$base/VM:$PATH"
export PATH
exec ./velmor "$@"
