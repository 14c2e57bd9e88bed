#!/usr/bin/env bash
# Builds the release configuration, registers both plug-ins into the user's
# registry, shows what was registered, and plays the bundled demo song
# through the host's player (rendered to build/release/demo.wav).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLYRA_BUILD_TESTS=OFF -DLYRA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >"$build/build.log" 2>&1 || {
  tail -n 80 "$build/build.log"
  echo "build failed; the whole log is $build/build.log" >&2
  exit 1
}

bin="$build/bin"
"$bin/lyra-regsvr" "$bin/libStrumline.so"
"$bin/lyra-regsvr" "$bin/libSlurline.so"
echo "Registered plug-ins (registry file: $("$bin/lyra-reg" --file)):"
"$bin/lyra-reg" 'HKEY_LOCAL_MACHINE\Software\Meridian\LYRA\Plugins'
"$bin/lyra-reg" 'HKEY_CLASSES_ROOT\CLSID'

echo
"$bin/lyra" dump "$root/songs/demo.mid"
"$bin/lyra" play "$root/songs/demo.mid" --wav "$build/demo.wav"
echo "Rendered the demo song to $build/demo.wav"
