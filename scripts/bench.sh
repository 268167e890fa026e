#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark programs of bench/ and the
# measuring scripts of scripts/ (terminal CPU and bytes, demo memory and
# start-up). Usage: scripts/bench.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
for s in scripts/bench_*.sh; do
  [ -x "$s" ] || continue
  echo "== $(basename "$s")"
  "$s" "$build"
done
