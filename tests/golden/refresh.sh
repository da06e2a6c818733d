#!/usr/bin/env bash
# Writes the files in tests/golden anew with the trainer itself (through
# the scripted backend), after a change to what the trainer saves. Then
# the report's tests tell whether the report still reads them.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset ci >/dev/null
cmake --build --preset ci -j4 --target trainer_tests bericht_tests
VELMOR_GOLDEN_REFRESH=1 build/ci/tests/trainer_tests --gtest_filter='GoldenFilesTest.*'
build/ci/tests/bericht_tests --gtest_filter='GoldenFilesTest.*'
git status --short tests/golden
