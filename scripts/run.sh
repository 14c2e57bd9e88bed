#!/usr/bin/env bash
# Builds the release configuration, runs the installation step (lyra setup)
# and uses both palettes on the bundled demo song in the stand-in host,
# saving and rendering the result.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLYRA_BUILD_TESTS=OFF -DLYRA_BUILD_BENCH=OFF >/dev/null
bash "$root/scripts/build.sh" "$build" -j "$(nproc)"

bin="$build/bin"
# The installation step: both palettes, the note palette, the help viewer
# and the menu sounds, into the user's registry; it says what it did.
"$bin/lyra" setup

# Both palettes at work on the demo song: chords entered with the chord
# palette, a bend curve and a glide placed with the pitch-bend palette, each
# one undo step of the host; the song is saved and rendered to audio.
echo
"$bin/lyra-palettes" "$root/songs/demo.mid" "$build/demo-with-palettes.mid" --wav "$build/demo-with-palettes.wav"
echo "The song with both palettes' work: $build/demo-with-palettes.mid, heard in $build/demo-with-palettes.wav"
