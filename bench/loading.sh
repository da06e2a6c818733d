#!/usr/bin/env bash
# Builds the release tree and times the trainer's reading of texts and
# directory listings in process; writes bench/LOADING.md. About half a
# minute.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target bench_loading >/dev/null
dirty=""
git diff --quiet HEAD -- 2>/dev/null || dirty=" (with uncommitted changes)"
{
  echo "# Benchmark: loading texts and listing directories"
  echo
  echo "Written by \`bench/loading.sh\`; do not edit by hand."
  echo
  echo "- Date: $(date -u '+%Y-%m-%d %H:%M UTC'); Velmor at commit $(git rev-parse --short HEAD)$dirty"
  echo "- Machine: $(nproc) processors; load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
  echo "- Goals: a text of 10^6 lines in <= 50 ms (ASCII) and <= 120 ms (UTF-8) with <= 30 MB;"
  echo "  a directory listing that grows as n log n (100 000 entries)"
  echo
  build/release/bench/bench_loading
} > bench/LOADING.md
cat bench/LOADING.md
