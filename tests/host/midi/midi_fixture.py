"""Writes and lists MIDI files with mido, the independent reader and writer
the conversion is checked against.

  midi_fixture.py styles FILE   writes a file in the styles real files use:
                                no name on the first track, a port and a
                                system-exclusive message before a track's
                                name, notes ended by note-ons of velocity 0
                                in running status, note-offs with their own
                                velocity, and one note-off that ends no note
  midi_fixture.py list FILE     every message, one a line: track, absolute
                                tick, the message as mido prints it
"""
import sys

import mido


def styles(path):
    f = mido.MidiFile(type=1, ticks_per_beat=240)
    conductor = mido.MidiTrack()
    conductor.append(mido.MetaMessage("set_tempo", tempo=500000, time=0))
    conductor.append(mido.MetaMessage("end_of_track", time=960))
    f.tracks.append(conductor)

    lead = mido.MidiTrack()
    lead.append(mido.MetaMessage("midi_port", port=1, time=0))
    lead.append(mido.Message("sysex", data=[0x7E, 0x7F, 0x09, 0x01], time=0))
    lead.append(mido.MetaMessage("track_name", name="Lead", time=0))
    lead.append(mido.Message("program_change", channel=0, program=30, time=0))
    for i, key in enumerate((60, 64, 67)):
        lead.append(mido.Message("note_on", channel=0, note=key, velocity=90, time=0 if i == 0 else 0))
        lead.append(mido.Message("note_on", channel=0, note=key, velocity=0, time=120))
    lead.append(mido.Message("note_off", channel=0, note=72, velocity=0, time=0))  # ends no note
    lead.append(mido.Message("control_change", channel=0, control=64, value=0, time=0))
    lead.append(mido.MetaMessage("end_of_track", time=240))
    f.tracks.append(lead)

    bass = mido.MidiTrack()  # no name
    bass.append(mido.Message("note_on", channel=1, note=36, velocity=100, time=0))
    bass.append(mido.Message("note_off", channel=1, note=36, velocity=40, time=480))
    bass.append(mido.Message("note_on", channel=1, note=38, velocity=100, time=0))
    bass.append(mido.Message("note_off", channel=1, note=38, velocity=64, time=480))
    f.tracks.append(bass)
    f.save(path)


def listing(path):
    f = mido.MidiFile(path)
    print("type", f.type, "ticks", f.ticks_per_beat, "tracks", len(f.tracks))
    for i, track in enumerate(f.tracks):
        tick = 0
        for m in track:
            tick += m.time
            print(i, tick, m.copy(time=0))


if __name__ == "__main__":
    {"styles": styles, "list": listing}[sys.argv[1]](sys.argv[2])
