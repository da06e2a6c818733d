#!/usr/bin/env bash
# Builds everything and runs every test: the unit and end-to-end tests on a
# release build, then the unit and end-to-end tests again under ASan and
# UBSan, then the fuzz targets.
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

# The programs the end-to-end tests start write any sanitizer report into
# this directory (the pane would lose it); one report fails the run. Some
# tests run the program as an unprivileged user, who must be able to write.
reports=$PWD/build/asan/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
chmod 1777 "$reports"
ASAN_OPTIONS="log_path=$reports/asan:abort_on_error=1" \
LSAN_OPTIONS="suppressions=$PWD/tests/e2e/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir build/asan -L e2e -j "$jobs" --output-on-failure
if [ -n "$(ls -A "$reports")" ]; then
  cat "$reports"/*
  echo "sanitizer reports from the end-to-end tests"
  exit 1
fi

fuzz/run.sh 20
