"""Writes curve files with mido and prints what a reader must find in them.

usage: write_curves.py FOLDER RESOLUTION
For every file: a line "file NAME", then one line "KIND DATA1 DATA2 TIME" per
note, control change and pitch bend, TIME in ticks of RESOLUTION per quarter.
"""
import sys

import mido

folder, resolution = sys.argv[1], int(sys.argv[2])

curves = {
    # name: (ticks per beat, [(delta, message)])
    "rise.mid": (480, [
        (0, mido.MetaMessage("track_name", name="rise")),
        (0, mido.Message("control_change", control=101, value=0)),
        (0, mido.Message("control_change", control=100, value=0)),
        (0, mido.Message("control_change", control=6, value=12)),
        (0, mido.Message("pitchwheel", pitch=0)),
        (120, mido.Message("pitchwheel", pitch=2048)),
        (120, mido.Message("pitchwheel", pitch=4096)),
        (240, mido.Message("pitchwheel", pitch=8191)),
    ]),
    "vibrato.mid": (96, [
        (0, mido.Message("note_on", note=64, velocity=90)),
        (7, mido.Message("pitchwheel", pitch=-600)),
        (7, mido.Message("pitchwheel", pitch=600)),
        (0, mido.Message("sysex", data=[0x7E, 0x7F, 0x09, 0x01])),
        (7, mido.Message("pitchwheel", pitch=-600)),
        (0, mido.Message("program_change", program=3)),
        (7, mido.Message("note_off", note=64)),
        (0, mido.Message("note_on", note=65, velocity=0)),
        (5, mido.Message("pitchwheel", pitch=0)),
    ]),
}

for name, (division, events) in sorted(curves.items()):
    track = mido.MidiTrack()
    for delta, message in events:
        track.append(message.copy(time=delta))
    track.append(mido.MetaMessage("end_of_track", time=0))
    song = mido.MidiFile(type=0, ticks_per_beat=division)
    song.tracks.append(track)
    song.save(f"{folder}/{name}")

    print("file", name)
    now = 0
    for message in mido.MidiFile(f"{folder}/{name}").tracks[0]:
        now += message.time
        time = resolution * now // division
        if message.type == "note_on" and message.velocity > 0:
            print(0x40, message.note, message.velocity, time)
        elif message.type == "control_change":
            print(0x100, message.control, message.value, time)
        elif message.type == "pitchwheel":
            value = message.pitch + 8192
            print(0x800, value & 0x7F, value >> 7, time)
