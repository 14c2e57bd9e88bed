#!/usr/bin/env bash
# The main job: builds the release configuration, registers both palettes
# (lyra setup), then shows the host with the demo song and both palettes on
# the X display; without one, runs the bundled tour headless (chords entered
# with Strumline, a bend inserted with Slurline, undo and redo, the song saved
# and rendered, a screenshot of each step) and says where each output is.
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
echo

song="$root/songs/demo.mid"
if [ "${LYRA_DISPLAY:-}" != headless ] && [ -n "${DISPLAY:-}" ]; then
  echo "Opening the host on $DISPLAY with $song and both palettes (close its window to end)."
  status=0
  "$bin/lyra" run --song "$song" --palettes strumline,slurline --display x11 || status=$?
  # 2: the X display could not be reached after all; the tour runs instead.
  [ "$status" -eq 2 ] || exit "$status"
fi

tour="$build/tour"
rm -rf "$tour"
mkdir -p "$tour"
echo "No X display: running the tour headless ($root/apps/lyra/tour.txt)."
"$bin/lyra" run --song "$song" --script "$root/apps/lyra/tour.txt" --display headless --out "$tour" >"$tour/tour.log"
"$bin/lyra" play "$tour/tour.mid" --wav "$tour/tour.wav"
echo "The tour's outputs, in $tour:"
echo "  tour.lyra   the song with both palettes' stored documents (open it with: $bin/lyra run --song $tour/tour.lyra)"
echo "  tour.mid    the same song as a Standard MIDI File"
echo "  tour.wav    the song rendered through the synthesizer"
echo "  tour.log    what each step showed (the palettes' controls, the undo steps)"
echo "  song.txt    the song as lyra dump prints it"
for shot in "$tour"/*.png; do
  echo "  $(basename "$shot")"
done
