#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark programs of bench/, the CGA
# shuffle's figures, and the measuring scripts of scripts/ (terminal CPU,
# key latency and bytes, demo memory and start-up, VYX beside ncurses +
# panel). Usage: scripts/bench.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  # Only programs of a Google Benchmark source here (a build folder may hold
  # programs of older sources).
  [ -f "bench/$(basename "$b" | sed 's/^bench_//').cpp" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
if [ -x "$build/bench/measure_cga_shuffle" ]; then
  echo "== measure_cga_shuffle"
  "$build/bench/measure_cga_shuffle"
fi
for s in scripts/bench_*.sh; do
  [ -x "$s" ] || continue
  echo "== $(basename "$s")"
  "$s" "$build"
done
