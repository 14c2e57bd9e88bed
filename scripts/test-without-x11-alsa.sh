#!/usr/bin/env bash
# X11 and ALSA are optional parts of libplatform. Builds libplatform and its
# window-system tests without either and runs those tests: the headless
# desktop must be all they need, and the X11 display and PlaySound must
# answer "not available". Usage: bash scripts/test-without-x11-alsa.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/without-x11-alsa"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DLYRA_WERROR=ON -DLYRA_WITH_X11=OFF -DLYRA_WITH_ALSA=OFF \
  -DLYRA_BUILD_BENCH=OFF >/dev/null
bash "$root/scripts/build.sh" "$build" -j "$(nproc)" --target win32_tests
if ldd "$build/bin/libplatform.so" | grep -E 'libX11|libasound'; then
  echo "libplatform.so still needs X11 or ALSA" >&2
  exit 1
fi
export LYRA_REGISTRY="$build/test-home/registry.reg"
export XDG_DATA_HOME="$build/test-home/data"
mkdir -p "$build/test-home"
ctest --test-dir "$build/tests/platform/win32" --output-on-failure -j "$(nproc)"
