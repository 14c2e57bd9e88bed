#!/usr/bin/env bash
# Runs "cmake --build" and shows CMake's own progress while it works: on a
# terminal one line that follows the build, elsewhere (a log, CI) one line a
# finished target. Everything the build printed is kept in BUILD_DIR/build.log;
# on failure its end is shown.
# Usage: bash scripts/build.sh BUILD_DIR [cmake --build options...]
set -uo pipefail
build=$1
shift
log="$build/build.log"
progress='/^\[ *[0-9]+%\]|^\[[0-9]+\/[0-9]+\]/'
if [ -t 1 ]; then
  width=$(($(tput cols 2>/dev/null || echo 100) - 1))
  cmake --build "$build" "$@" 2>&1 | tee "$log" |
    awk -v width="$width" "$progress"' { printf "\r\033[K%s", substr($0, 1, width); fflush() } END { printf "\r\033[K"; fflush() }'
else
  cmake --build "$build" "$@" 2>&1 | tee "$log" | awk "$progress"' && /Built target|Linking/ { print; fflush() }'
fi
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
  tail -n 80 "$log"
  echo "build failed; the whole log is $log" >&2
fi
exit "$status"
