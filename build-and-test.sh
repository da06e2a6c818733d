#!/usr/bin/env bash
# Builds everything and runs every test: the unit and end-to-end tests on a
# release build that takes every warning for an error, the unit tests again
# built with clang, the unit and end-to-end tests again under ASan and UBSan,
# then the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh test
jobs=$(nproc)

cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

cmake --preset clang >/dev/null
cmake --build --preset clang -j "$jobs"
ctest --preset clang -j "$jobs"

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

# The programs the end-to-end tests start write any sanitizer report into
# the directory the preset asan-e2e names (the pane would lose it); one
# report fails the run. Some tests run the program as an unprivileged user,
# who must be able to write.
reports=build/asan/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
chmod 1777 "$reports"
ctest --preset asan-e2e -j "$jobs"
if [ -n "$(ls -A "$reports")" ]; then
  cat "$reports"/*
  echo "sanitizer reports from the end-to-end tests"
  exit 1
fi

fuzz/run.sh 20
