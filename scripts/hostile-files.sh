#!/usr/bin/env bash
# Feeds the platform's tools the hostile files their readers must refuse or
# read within bounds, and prints for each the exit code, the first line of
# the message, the wall time and the peak memory (Release build in
# build/release, made when missing). Usage: bash scripts/hostile-files.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${LYRA_JOBS:-$(nproc)}" --target lyra-reg lyra-regsvr lyra-storage lyra Strumline \
  >"$build/build.log" 2>&1 || {
  tail -n 40 "$build/build.log"
  exit 1
}
bin="$build/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkfifo "$work/fifo"
# 100,000 keys nested in one line, and 10,000 levels in 20 KB.
python3 -c "print('[HKEY_CURRENT_USER' + '\\\\k' * 100000 + ']')" >"$work/deep100k.reg"
python3 -c "print('[HKCU' + '\\\\' * 10000 + ']')" >"$work/levels10k.reg"
head -c 20000 /dev/urandom >"$work/random.reg"
truncate -s 3G "$work/zeros3g.stg"
"$bin/lyra" demo "$work/demo.mid" >/dev/null
printf 'not a song' >"$work/old.mid"

measure() { # NAME SIZE-BYTES COMMAND...
  local name=$1 size=$2
  shift 2
  local out="$work/out" code=0
  /usr/bin/time -f '%e %M' -o "$work/time" timeout 20 "$@" >/dev/null 2>"$out" || code=$?
  read -r seconds kib < <(tail -1 "$work/time")
  printf '%-34s exit %-3s %6ss %8s KiB  input %12s B  %s\n' "$name" "$code" "$seconds" "$kib" "$size" \
    "$(grep -v '^Command exited' "$out" | head -1 | cut -c1-90)"
}

size() { stat -c %s "$1"; }
measure "registry on /dev/urandom" "-" env LYRA_REGISTRY=/dev/urandom "$bin/lyra-reg"
measure "registry on a FIFO" "-" env LYRA_REGISTRY="$work/fifo" "$bin/lyra-reg"
measure "registry on /dev/zero" "-" env LYRA_REGISTRY=/dev/zero "$bin/lyra-reg"
measure "registry of 100,000 nested keys" "$(size "$work/deep100k.reg")" env LYRA_REGISTRY="$work/deep100k.reg" "$bin/lyra-reg"
measure "regsvr on 100,000 nested keys" "$(size "$work/deep100k.reg")" env LYRA_REGISTRY="$work/deep100k.reg" \
  "$bin/lyra-regsvr" "$bin/libStrumline.so"
measure "registry of 10,000 levels" "$(size "$work/levels10k.reg")" env LYRA_REGISTRY="$work/levels10k.reg" "$bin/lyra-reg"
measure "registry of random bytes" "$(size "$work/random.reg")" env LYRA_REGISTRY="$work/random.reg" "$bin/lyra-reg"
measure "lyra-storage list FIFO" "-" "$bin/lyra-storage" list "$work/fifo"
measure "lyra-storage list /dev/zero" "-" "$bin/lyra-storage" list /dev/zero
measure "lyra-storage list 3 GiB of zeros" "$(size "$work/zeros3g.stg")" "$bin/lyra-storage" list "$work/zeros3g.stg"
measure "lyra convert to /dev/null" "-" "$bin/lyra" convert "$work/demo.mid" /dev/null
measure "lyra convert to a FIFO" "-" "$bin/lyra" convert "$work/demo.mid" "$work/fifo"
ln -s old.mid "$work/link.mid"
measure "lyra convert through a link" "-" "$bin/lyra" convert "$work/demo.mid" "$work/link.mid"
echo "the link is still a link: $([ -L "$work/link.mid" ] && echo yes || echo no); its target is the song: \
$(/usr/bin/python3 -c "import mido,sys; mido.MidiFile(sys.argv[1]); print('yes')" "$work/old.mid" 2>/dev/null || echo no)"
