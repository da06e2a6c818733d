#!/usr/bin/env bash
# Builds the trainer and starts it on the bundled lessons.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
cd build/release/dist
exec ./velmor.sh "$@"
