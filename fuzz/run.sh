#!/usr/bin/env bash
# Builds the fuzz targets and runs each for a bounded time (default 20 s),
# all at once. Known crash inputs under fuzz/regressions/<target>/ are run
# first, for every target before any fuzzing starts (a hang counts as a
# crash); the committed seed corpus is copied so that runs never change it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
targets=()
for bin in build/fuzz/fuzz/fuzz_*; do
  [ -f "$bin" ] && [ -x "$bin" ] && targets+=("$bin")
done
for bin in "${targets[@]}"; do
  name=$(basename "$bin")
  regressions=("fuzz/regressions/$name"/*)
  [ -e "${regressions[0]}" ] || continue
  "$bin" -runs=0 -timeout=10 -rss_limit_mb=2048 "${regressions[@]}" >"$work/$name.regress.log" 2>&1 ||
    { tail -40 "$work/$name.regress.log"; echo "fuzz: regression inputs of $name fail"; exit 1; }
  echo "fuzz: $name replays ${#regressions[@]} regression inputs"
done
pids=()
for bin in "${targets[@]}"; do
  name=$(basename "$bin")
  mkdir -p "$work/$name"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/$name/"
  "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$work/$name-" "$work/$name" >"$work/$name.log" 2>&1 &
  pids+=("$!:$name")
done
status=0
for entry in "${pids[@]}"; do
  pid=${entry%%:*}
  name=${entry#*:}
  if wait "$pid"; then
    echo "fuzz: $name $(grep -Eo 'Done [0-9]+ runs' "$work/$name.log" | tail -1)"
  else
    tail -40 "$work/$name.log"
    echo "fuzz: $name FAILED (artifacts in $work kept as build/fuzz-artifacts)"
    mkdir -p build/fuzz-artifacts
    cp "$work/$name"-* build/fuzz-artifacts/ 2>/dev/null || true
    status=1
  fi
done
exit $status
