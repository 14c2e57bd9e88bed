#!/usr/bin/env bash
# Builds the release configuration, registers both plug-ins into the user's
# registry and runs the host on the bundled demo song.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLYRA_BUILD_TESTS=OFF -DLYRA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

bin="$build/bin"
"$bin/lyra-regsvr" "$bin/libStrumline.so"
"$bin/lyra-regsvr" "$bin/libSlurline.so"
echo "Registered plug-ins:"
"$bin/lyra-reg" "HKEY_LOCAL_MACHINE\\Software\\Meridian\\LYRA\\Plugins"
"$bin/lyra-reg" "HKEY_CLASSES_ROOT\\CLSID"
