#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while, several
# at once, niced.
# Usage: bash scripts/fuzz.sh [SECONDS per target, default 30] [TARGET...]
#   LYRA_FUZZ_JOBS   targets run at once (default 4)
#   LYRA_WERROR=ON   warnings are errors, as CI has them
# Each target starts from its corpus kept in the repository,
# fuzz/corpus/<target>/ (small files seeded from real ones), read only, and
# from what earlier runs found, build/fuzz/corpus/<target>/, where new
# inputs go. A crash, hang, leak or out-of-memory leaves its input in
# build/fuzz/artifacts/<target>/ and fails the script. One line per target:
# executions, coverage (edges and features) and the corpus size.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
seconds=${1:-30}
shift || true
jobs=${LYRA_FUZZ_JOBS:-4}
build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLYRA_BUILD_FUZZ=ON -DLYRA_BUILD_TESTS=OFF -DLYRA_BUILD_BENCH=OFF -DLYRA_WERROR="${LYRA_WERROR:-OFF}" >/dev/null
bash "$root/scripts/build.sh" "$build" -j "${LYRA_JOBS:-$(nproc)}"

# What a target takes beyond the defaults: most read inputs of up to 4 KiB;
# the file readers also get large inputs, and the large-file importer runs
# under a tighter memory limit, which is what it tests.
options_for() {
  case "$1" in
  fuzz-registry-file | fuzz-compound-file | fuzz-midi-import | fuzz-song-file) echo "-max_len=1048576" ;;
  fuzz-midi-import-large) echo "-max_len=4096 -malloc_limit_mb=1024 -rss_limit_mb=3072" ;;
  *) echo "-max_len=4096" ;;
  esac
}

run_one() {
  local target=$1 name
  name=$(basename "$target")
  local found="$build/corpus/$name" artifacts="$build/artifacts/$name/" log="$build/$name.log"
  mkdir -p "$found" "$artifacts"
  local seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
  # shellcheck disable=SC2046
  if nice -n 10 "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 $(options_for "$name") \
    -print_final_stats=1 -artifact_prefix="$artifacts" "$found" "${seeds[@]}" >"$log" 2>&1; then
    local done_line execs
    done_line=$(grep -E '^#[0-9]+\s+DONE' "$log" | tail -1)
    execs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
    echo "ok   $name: ${execs:-?} executions in ${seconds}s; ${done_line#*DONE   }"
  else
    echo "FAIL $name: see $log and $artifacts"
    tail -40 "$log"
    return 1
  fi
}

targets=()
if [ $# -gt 0 ]; then
  for t in "$@"; do targets+=("$build/bin/$t"); done
else
  for t in "$build"/bin/fuzz-*; do [ -x "$t" ] && targets+=("$t"); done
fi

status=0
running=0
results="$build/results"
rm -rf "$results"
mkdir -p "$results"
for target in "${targets[@]}"; do
  echo "== $(basename "$target") ($seconds s)"
  (run_one "$target" >"$results/$(basename "$target")" 2>&1) &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
cat "$results"/*
exit $status
