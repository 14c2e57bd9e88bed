#!/usr/bin/env bash
# Builds what compiles for 32-bit Windows against the system's own headers
# and runs its tests as Windows programs under Wine. Usage:
#   bash scripts/test-windows.sh [ctest arguments]
# Installs the cross compiler and Wine when they are missing (about 460 MB).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/windows"

need=()
dpkg --print-foreign-architectures | grep -qx i386 || need+=(arch)
for p in g++-mingw-w64-i686 wine wine32:i386; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if ((${#need[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing the Windows cross compiler and Wine"
  $sudo dpkg --add-architecture i386
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    g++-mingw-w64-i686 wine wine32:i386 >/dev/null
fi

jobs=${LYRA_JOBS:-$(nproc)}
echo "Configuring the Windows build in $build"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DLYRA_WERROR=ON >/dev/null

# One Wine prefix inside the build folder, made before anything runs in it
# (the build runs the test programs to list their tests), and one server kept
# up for the whole run rather than one per program.
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
unset DISPLAY
mkdir -p "$build"
wineserver -p 2>/dev/null || true # already up for this prefix: keep it
trap 'wineserver -k 2>/dev/null || true' EXIT
# Wine's own services start with the first program of a server and keep the
# descriptors they inherit: start them here, on /dev/null, or they hold the
# build's pipe to a test program open until its listing times out.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the Wine prefix $WINEPREFIX"
fi
wineboot -i </dev/null >/dev/null 2>&1

echo "Building for Windows (log: $build/build.log)"
cmake --build "$build" -j "$jobs" >"$build/build.log" 2>&1 || {
  tail -n 60 "$build/build.log"
  echo "the Windows build failed; the whole log is $build/build.log" >&2
  exit 1
}
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
