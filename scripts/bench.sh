#!/usr/bin/env bash
# Builds the release configuration with the benchmarks and runs them all.
# Usage: bash scripts/bench.sh [benchmark filter regex]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
build="$root/build/bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLYRA_BUILD_TESTS=OFF -DLYRA_BUILD_BENCH=ON >/dev/null
bash "$root/scripts/build.sh" "$build" -j "$(nproc)"
for b in "$build"/bin/bench-*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_filter="${1:-.}"
done
