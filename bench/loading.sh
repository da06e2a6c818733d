#!/usr/bin/env bash
# Builds the release tree and times the trainer's reading of texts and
# directory listings and the file requester's keys in process; writes
# bench/LOADING.md. About a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j 4 --target bench_loading >/dev/null
cores="${BENCH_CORES:-2,3}"
dirty=""
git diff --quiet HEAD -- 2>/dev/null || dirty=" (with uncommitted changes)"
{
  echo "# Benchmark: loading texts and listing directories"
  echo
  echo "Written by \`bench/loading.sh\`; do not edit by hand."
  echo
  echo "- Date: $(date -u '+%Y-%m-%d %H:%M UTC'); Velmor at commit $(git rev-parse --short HEAD)$dirty"
  echo "- Machine: $(nproc) processors, the benchmark pinned to cores $cores; load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
  echo "- Goals: a text of 10^6 lines in <= 50 ms (ASCII) and <= 120 ms (UTF-8) with <= 30 MB;"
  echo "  a directory of 100 000 entries listed in <= 100 ms; a key in the file requester"
  echo "  as cheap at 100 000 entries as at 10, <= 1 ms"
  echo
  taskset -c "$cores" build/release/bench/bench_loading
  echo
  echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
} > bench/LOADING.md
cat bench/LOADING.md
