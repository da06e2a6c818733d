#!/usr/bin/env bash
# Builds the release program, measures it beside GNU Typist in pseudo-
# terminals, runs the loading, progress and report benchmarks beside it
# and writes bench/RESULTS.md with all their goals. Takes about ten minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh
missing=()
for p in gtypist python3-pyte strace valgrind; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
cmake --preset release >/dev/null
cmake --build --preset release -j 4 >/dev/null
# The system's interpreter: pyte comes as a Debian package.
exec /usr/bin/python3 bench/measure.py --velmor build/release/daten/velmor --out bench/RESULTS.md "$@"
