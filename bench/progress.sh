#!/usr/bin/env bash
# Measures the progress features and writes bench/PROGRESS.md: the views
# on a class history of 100 000 records, their time and memory, and the
# bytes the key hint adds.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j 4 >/dev/null
state="a clean tree at $(git rev-parse --short HEAD)"
[ -z "$(git status --porcelain -- . ':!bench/*.md')" ] || state="a tree with uncommitted changes on $(git rev-parse --short HEAD)"
cores="${BENCH_CORES:-2,3}"
{
  echo "# Progress features: benchmark results"
  echo
  echo "Made by bench/progress.sh on $(date -u '+%Y-%m-%d %H:%M UTC'), $state, $(nproc) cores, pinned"
  echo "to cores $cores; load average $(cut -d' ' -f1-3 /proc/loadavg) at the start."
  echo
  echo "## Opening the views on a class history"
  echo
  echo "The scripted backend draws, so the figures are the program's own work:"
  echo "reading the file, picking the learner's records, the statistics and the"
  echo "drawing; the weak-key exercise also reads the words of the bundled texts."
  echo "The goal for memory: the learner's own records, not the class's file."
  echo
  taskset -c "$cores" build/release/bench/history_bench dist/VM
  echo
  echo "## The key hint"
  echo
  echo "The drill line typed into the copy exercise in a pseudo-terminal, with the"
  echo "coloured keyboard picture, without and with \"tastenhilfe an\"; bytes are"
  echo "what the program wrote after each key, cells what changed on the screen."
  echo
  /usr/bin/python3 bench/progress.py --velmor build/release/daten/velmor --cores "$cores"
  echo
  echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)."
} > bench/PROGRESS.md
cat bench/PROGRESS.md
