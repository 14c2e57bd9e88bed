#include "apps/lyra/DemoSong.h"

#include "host/SeqHost.h"

namespace lyra::app {

namespace {

using host::EventDesc;

struct Chord {
    BYTE rootByte; // the chord-name event's spelling of the root
    BYTE type;     // chord-type index
    BYTE notes[4]; // the guitar's voicing, low to high
    BYTE bass;
};

// C, Am, F, G7: open-position voicings.
constexpr Chord kChords[] = {
    {0x31, 0, {48, 52, 55, 60}, 36},
    {0x36, 8, {45, 52, 57, 60}, 33},
    {0x34, 0, {41, 48, 53, 57}, 29},
    {0x35, 19, {43, 47, 50, 53}, 31},
};

// The melody, one bar a line: (beat offset in eighths, key, eighths long).
struct Tone {
    int at;
    BYTE key;
    int length;
};
constexpr Tone kMelody[4][4] = {
    {{0, 64, 2}, {2, 67, 2}, {4, 72, 3}, {7, 71, 1}},
    {{0, 69, 4}, {4, 67, 2}, {6, 64, 2}, {8, 0, 0}},
    {{0, 65, 2}, {2, 69, 2}, {4, 72, 2}, {6, 69, 2}},
    {{0, 67, 4}, {4, 71, 2}, {6, 74, 2}, {8, 0, 0}},
};

} // namespace

void buildDemoSong(host::SeqHost& host) {
    constexpr INT64 q = 480, bar = 4 * q, bars = 8;
    host.setTitle(u"Demo");
    const DWORD ct = host.conductorTrack(), cb = host.conductorBlock();
    host.addEvent(ct, cb, EventDesc::meta(0, 0x06, {'V', 'e', 'r', 's', 'e'}));
    const DWORD guitar = host.addTrack({SEQKIND_MIDI, u"Guitar", 0, 0});
    const DWORD bass = host.addTrack({SEQKIND_MIDI, u"Bass", 1, 0});
    const DWORD melody = host.addTrack({SEQKIND_MIDI, u"Melody", 2, 0});
    const DWORD gb = host.addBlock(guitar, {SEQKIND_MIDI, 0, bars * bar, u""});
    const DWORD bb = host.addBlock(bass, {SEQKIND_MIDI, 0, bars * bar, u""});
    const DWORD mb = host.addBlock(melody, {SEQKIND_MIDI, 0, bars * bar, u"Tune"});
    host.addEvent(guitar, gb, EventDesc::program(0, 25)); // steel guitar
    host.addEvent(bass, bb, EventDesc::program(0, 33));   // finger bass
    host.addEvent(melody, mb, EventDesc::program(0, 73)); // flute
    for (INT64 b = 0; b < bars; ++b) {
        const Chord& c = kChords[b % 4];
        const INT64 t = b * bar;
        host.addEvent(ct, cb, EventDesc::meta(t, 0x7F, {0x43, 0x7B, 0x01, c.rootByte, c.type, 0x7F, 0x7F}));
        // Two strums a bar, the second softer.
        for (INT64 half = 0; half < 2; ++half)
            for (BYTE n : c.notes)
                host.addEvent(guitar, gb, EventDesc::note(t + half * 2 * q, n, half ? 70 : 90, 2 * q - 20));
        host.addEvent(bass, bb, EventDesc::note(t, c.bass, 100, q * 2 - 10));
        host.addEvent(bass, bb, EventDesc::note(t + 2 * q, BYTE(c.bass + 7), 90, q * 2 - 10));
        for (const Tone& tone : kMelody[b % 4])
            if (tone.length)
                host.addEvent(melody, mb, EventDesc::note(t + tone.at * q / 2, tone.key, 96, tone.length * q / 2 - 10));
    }
    // A little bend into the last note.
    host.addEvent(melody, mb, EventDesc::pitchBend(7 * bar + 3 * q, 6144));
    host.addEvent(melody, mb, EventDesc::pitchBend(7 * bar + 3 * q + 120, 8192));
    host.clearHistory();
}

} // namespace lyra::app
