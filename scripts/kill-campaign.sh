#!/usr/bin/env bash
# A long kill campaign: builds the writers without sanitizers (build/release)
# and kills each of them KILLS times at random moments (tests/kill/kill_harness.py).
# Usage: bash scripts/kill-campaign.sh [KILLS per writer, default 1000] [harness options, e.g. --writers cfile,ini]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
kills=${1:-1000}
shift || true
build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLYRA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "${LYRA_JOBS:-$(nproc)}" --target lyra-kill-writer lyra lyra-regsvr Strumline \
  >"$build/build.log" 2>&1 || {
  tail -n 80 "$build/build.log"
  echo "build failed; the whole log is $build/build.log" >&2
  exit 1
}
exec nice /usr/bin/python3 "$root/tests/kill/kill_harness.py" --bin "$build/bin" --kills "$kills" "$@"
