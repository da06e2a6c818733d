#!/usr/bin/env bash
# Builds everything and runs every test: the unit and end-to-end tests on a
# release build, then the unit tests again under ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh
jobs=$(nproc)

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

fuzz/run.sh 20
