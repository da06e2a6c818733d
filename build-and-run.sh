#!/usr/bin/env bash
# Builds the trainer and starts it on the bundled lessons. The build shows
# its progress on one line and, when it fails, its errors in full; the
# trainer then does not start.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh run
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
cd build/release/dist
exec ./velmor.sh "$@"
