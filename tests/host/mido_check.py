"""Reads or writes a MIDI file with mido, the independent reader our files
are checked against.

  mido_check.py dump FILE    one line per channel message: track, tick, what
  mido_check.py write FILE   writes a small format 1 file with overlapping notes
"""
import sys

import mido


def dump(path):
    f = mido.MidiFile(path)
    print("type", f.type, "ticks", f.ticks_per_beat, "tracks", len(f.tracks))
    for i, track in enumerate(f.tracks):
        tick = 0
        for m in track:
            tick += m.time
            if m.type == "note_on" and m.velocity > 0:
                print(i, tick, "on", m.channel, m.note, m.velocity)
            elif m.type == "note_off" or m.type == "note_on":
                print(i, tick, "off", m.channel, m.note)
            elif m.type == "control_change":
                print(i, tick, "cc", m.channel, m.control, m.value)
            elif m.type == "pitchwheel":
                print(i, tick, "bend", m.channel, m.pitch + 8192)
            elif m.type == "program_change":
                print(i, tick, "program", m.channel, m.program)
            elif m.type == "track_name":
                print(i, tick, "name", m.name)


def write(path):
    f = mido.MidiFile(type=1, ticks_per_beat=96)
    conductor = mido.MidiTrack()
    conductor.append(mido.MetaMessage("set_tempo", tempo=400000, time=0))
    conductor.append(mido.MetaMessage("time_signature", numerator=3, denominator=4, time=0))
    f.tracks.append(conductor)
    t = mido.MidiTrack()
    t.append(mido.MetaMessage("track_name", name="Lead", time=0))
    t.append(mido.Message("program_change", channel=3, program=25, time=0))
    # Two overlapping notes of one key: paired first in, first out.
    t.append(mido.Message("note_on", channel=3, note=64, velocity=90, time=0))
    t.append(mido.Message("note_on", channel=3, note=64, velocity=70, time=48))
    t.append(mido.Message("note_off", channel=3, note=64, velocity=10, time=48))
    t.append(mido.Message("note_on", channel=3, note=64, velocity=0, time=96))
    t.append(mido.Message("pitchwheel", channel=3, pitch=-8192, time=0))
    t.append(mido.Message("control_change", channel=3, control=7, value=99, time=12))
    f.tracks.append(t)
    f.save(path)


if __name__ == "__main__":
    {"dump": dump, "write": write}[sys.argv[1]](sys.argv[2])
