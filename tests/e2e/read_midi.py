"""Prints a Standard MIDI File's events in the form the end-to-end test reads:
one line an event, "track kind tick channel a b duration data", where notes are
paired note-on/note-off (first in, first out), bends are 0..16383, and only
the sequencer-specific meta event (type 0x7F) of the metas is listed."""
import sys
from collections import defaultdict, deque

import mido


def main(path):
    song = mido.MidiFile(path)
    out = []
    for index, track in enumerate(song.tracks):
        tick = 0
        sounding = defaultdict(deque)
        notes = []
        for msg in track:
            tick += msg.time
            if msg.type == 'note_on' and msg.velocity > 0:
                entry = [index, 'note', tick, msg.channel, msg.note, msg.velocity, 0, '-']
                sounding[(msg.channel, msg.note)].append(entry)
                notes.append(entry)
            elif msg.type in ('note_off', 'note_on'):
                started = sounding[(msg.channel, msg.note)]
                if started:
                    entry = started.popleft()
                    entry[6] = tick - entry[2]
            elif msg.type == 'pitchwheel':
                out.append([index, 'bend', tick, msg.channel, msg.pitch + 8192, 0, 0, '-'])
            elif msg.type == 'control_change':
                out.append([index, 'control', tick, msg.channel, msg.control, msg.value, 0, '-'])
            elif msg.type == 'program_change':
                out.append([index, 'program', tick, msg.channel, msg.program, 0, 0, '-'])
            elif msg.type == 'sequencer_specific':
                data = ''.join('%02x' % b for b in [0x7F] + list(msg.data))
                out.append([index, 'meta7f', tick, -1, 0, 0, 0, data])
        out.extend(notes)
    for entry in out:
        print(' '.join(str(field) for field in entry))


if __name__ == '__main__':
    main(sys.argv[1])
