#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test. Usage: bash scripts/test.sh [ctest arguments]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"

build="$root/build/test"
jobs=${LYRA_JOBS:-$(nproc)}  # LYRA_JOBS caps the build and test jobs on a shared machine
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DLYRA_SANITIZE=ON -DLYRA_WERROR=ON -DLYRA_BUILD_BENCH=ON >/dev/null
bash "$root/scripts/build.sh" "$build" -j "$jobs"

# A test that leaks, reads out of bounds or hits undefined behaviour fails.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Tests never touch the user's own registry or settings.
export LYRA_REGISTRY="$build/test-home/registry.reg"
export XDG_DATA_HOME="$build/test-home/data"
mkdir -p "$build/test-home"
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
