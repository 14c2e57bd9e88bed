#!/usr/bin/env bash
# The host's song model and MIDI import beside its peers, in one run, on the
# same generated files (50 KB, 2 MB, 11 MB, 100 MB): bench-host (medians of
# five repetitions), bench-host-peers (ours, portsmf, libsmf and the plain
# tokenizer), the JavaScript midi-file parser when node is there, mido, and
# whole-process lyra convert against portsmf reading and writing the file.
# portsmf and libsmf are benchmark-only packages, installed here, never
# needed by the product or CI; midi-file is installed into
# bench/host/peers/js. Usage: bash scripts/bench-host-peers.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${LYRA_JOBS:-8}
bash "$root/scripts/deps.sh"
missing=()
for p in libportsmf-dev libsmf-dev; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y "${missing[@]}"
fi

build="$root/build/bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLYRA_BUILD_TESTS=OFF -DLYRA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs" --target bench-host bench-host-peers lyra
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
"$build/bin/bench-host-peers" --write-files "$files"
repeat=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)

echo "== bench-host (medians of 5)"
"$build/bin/bench-host" "${repeat[@]}" 2>&1 | grep -v '_mean\|_stddev\|_cv'
echo "== bench-host-peers (medians of 5)"
# libsmf grows quadratically (one run of the 11 MB file takes minutes): it
# reads the two small files only.
"$build/bin/bench-host-peers" "${repeat[@]}" --benchmark_filter='Tokenize|Ours|Portsmf|Libsmf/[01]$' 2>&1 |
  grep -v '_mean\|_stddev\|_cv'
if command -v node >/dev/null && command -v npm >/dev/null; then
  echo "== midi-file (JavaScript)"
  js="$root/bench/host/peers/js"
  [ -d "$js/node_modules/midi-file" ] || npm install --prefix "$js" --no-audit --no-fund --silent
  node --max-old-space-size=12288 "$js/parse.js" "$files"/50KB.mid "$files"/2MB.mid "$files"/11MB.mid "$files"/100MB.mid ||
    echo "midi-file failed"
fi
echo "== mido (the 100 MB file would take minutes a run: left out)"
/usr/bin/python3 "$root/bench/host/peers/peers.py" mido "$files"/50KB.mid "$files"/2MB.mid "$files"/11MB.mid
echo "== whole process on the 11 MB file"
/usr/bin/python3 "$root/bench/host/peers/peers.py" wall "lyra convert" -- "$build/bin/lyra" convert "$files/11MB.mid" "$files/out-lyra.mid"
/usr/bin/python3 "$root/bench/host/peers/peers.py" wall "portsmf read and write" -- "$build/bin/bench-host-peers" --portsmf-convert "$files/11MB.mid" "$files/out-portsmf.mid"
