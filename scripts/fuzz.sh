#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
# Usage: bash scripts/fuzz.sh [seconds per target, default 30]
# LYRA_WERROR=ON in the environment turns warnings into errors, as CI does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
seconds=${1:-30}
build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLYRA_BUILD_FUZZ=ON -DLYRA_BUILD_TESTS=OFF -DLYRA_BUILD_BENCH=OFF -DLYRA_WERROR="${LYRA_WERROR:-OFF}" >/dev/null
bash "$root/scripts/build.sh" "$build" -j "$(nproc)"
status=0
for target in "$build"/bin/fuzz-*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  echo "== $name ($seconds s)"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 "$corpus" >"$build/$name.log" 2>&1 || {
    status=1
    tail -40 "$build/$name.log"
  }
done
exit $status
