#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the programs need,
# only those that are missing, so that a second run costs nothing.
set -euo pipefail

packages=(
  cmake g++ g++-multilib clang clang-format pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libfreetype-dev libfontconfig-dev libx11-dev libpng-dev
  libfluidsynth-dev libasound2-dev timgm6mb-soundfont
  fonts-liberation fonts-ipafont-gothic
  python3-olefile python3-mido libgsf-bin xvfb xauth
  xdotool  # the host's X11 test moves a real pointer and presses real keys on Xvfb
  libchm-dev fp-utils p7zip-full
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
