// Standard MIDI Files: import, export, the round trip, an independent reader
// (mido) on our files and ours on its, and bad input.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "HostFixture.h"
#include "host/midi/MidiExport.h"
#include "host/midi/MidiFile.h"
#include "host/midi/MidiImport.h"
#include "host/midi/SongDump.h"
#include "host/song/SongSnapshot.h"
#include "support/ScratchDir.h"

namespace lyra::host::test {
namespace {

namespace fs = std::filesystem;

// Returns what the command printed, or an empty string when it could not be started. The exit
// status is dropped, so callers must judge by the text.
std::string run(const std::string& command) {
    std::string out;
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    ::pclose(p);
    return out;
}

std::string mido(const std::string& mode, const fs::path& file) {
    // Error output is merged into the text, so a Python failure shows up in the comparison instead
    // of passing unseen. The path stands in single quotes and must not contain one itself.
    return run("/usr/bin/python3 " LYRA_SOURCE_DIR "/tests/host/mido_check.py " + mode + " '" + file.string() +
               "' 2>&1");
}

struct MidiFiles : SongFixture {
    lyra::test::ScratchDir dir{"lyra-midi"};
    void SetUp() override {
        SongFixture::SetUp();
        // A second track without a channel whose events keep their own.
        const DWORD t = host.addTrack({SEQKIND_MIDI, u"Mixed", kNoChannel, 0});
        const DWORD b = host.addBlock(t, {SEQKIND_MIDI, 0, 1920, u""});
        host.addEvent(t, b, EventDesc::note(0, 36, 110, 480, 9));
        // With no length, the start and end of this note fall on the same tick, and the export
        // must still write the start first.
        host.addEvent(t, b, EventDesc::note(0, 38, 100, 0, 9)); // no length
        host.addEvent(t, b, EventDesc::control(240, 10, 20, 4));
        host.addEvent(t, b, EventDesc::program(480, 5, 4));
        host.addEvent(t, b, EventDesc::system(960, {0xF0, 0x43, 0x10, 0xF7}));
        // Goes to the conductor, so the first track of the file also carries an event of the
        // song's own.
        host.addEvent(host.conductorTrack(), host.conductorBlock(), EventDesc::meta(0, 0x06, {'A'}));
    }
};

TEST_F(MidiFiles, ExportImportExportIsLossless) {
    const std::vector<BYTE> first = exportMidi(host.song());
    MidiImportResult r = importMidi(first);
    ASSERT_TRUE(r.song) << r.error;
    EXPECT_EQ(r.format, 1);
    // Blocks come back as one block a track, from 0; compare what the file keeps.
    const std::vector<BYTE> second = exportMidi(*r.song);
    // Comparing bytes covers whatever the export writes, including the order of events that share
    // a tick.
    EXPECT_EQ(first, second);
    MidiImportResult again = importMidi(second);
    ASSERT_TRUE(again.song);
    EXPECT_EQ(snapshot(*r.song, false), snapshot(*again.song, false))
        << describeDifference(snapshot(*r.song, false), snapshot(*again.song, false));
    // The track kept its name and channel; notes kept durations and velocities.
    const Track& guitar = *r.song->tracks()[1];
    EXPECT_EQ(guitar.props.name, u"Guitar");
    EXPECT_EQ(guitar.props.channel, 2);
    const Block& b = *guitar.blocks[0];
    std::vector<std::tuple<INT64, BYTE, DWORD>> notes;
    // The events are kept sorted by time, so the notes come out in song order without sorting
    // here.
    for (const auto& [k, e] : b.events)
        if (e.kind == SEQEV_NOTE)
            notes.emplace_back(k.time, e.data1, e.value);
    EXPECT_EQ(notes, (std::vector<std::tuple<INT64, BYTE, DWORD>>{
                         {1920, 60, 240}, {2400, 61, 240}, {2880, 62, 240}, {3360, 63, 240}}))
        << "at song times: the block started at 1920";
    EXPECT_EQ(r.song->tracks()[2]->props.channel, kNoChannel) << "channels 9 and 4 mixed";
}

TEST_F(MidiFiles, MidoReadsOurExportWithTheSameEvents) {
    const fs::path file = dir / "out.mid";
    std::string error;
    ASSERT_TRUE(saveMidiFile(host.song(), file, &error)) << error;
    // Times in the dump count from the start of the song. The bend at 240 in a block starting at
    // 1920 appears at 2160, the tick where the first note ends (1920 + 240), and the end of the
    // note is written first. Channels count from 0, as in the song.
    const std::string got = mido("dump", file);
    // What the song says should be in the file, in mido's words.
    const std::string expected = "type 1 ticks 480 tracks 3\n"
                                 "0 0 name Untitled\n"
                                 "1 0 name Guitar\n"
                                 "1 1920 on 2 60 100\n"
                                 "1 2160 off 2 60\n"
                                 "1 2160 bend 2 10240\n"
                                 "1 2400 on 2 61 100\n"
                                 "1 2640 off 2 61\n"
                                 "1 2880 on 2 62 100\n"
                                 "1 3120 off 2 62\n"
                                 "1 3360 on 2 63 100\n"
                                 "1 3600 off 2 63\n"
                                 "2 0 name Mixed\n"
                                 "2 0 on 9 36 110\n"
                                 "2 0 on 9 38 100\n"
                                 "2 0 off 9 38\n"
                                 "2 240 cc 4 10 20\n"
                                 "2 480 off 9 36\n"
                                 "2 480 program 4 5\n";
    // The whole text is compared, so an extra, missing or reordered line fails. The system message
    // and the text events of the song do not appear in it.
    EXPECT_EQ(got, expected);
}

TEST_F(MidiFiles, WeReadMidosFileAsItMeantIt) {
    const fs::path file = dir / "mido.mid";
    // The script prints nothing when it succeeds, so any output is an error message.
    ASSERT_EQ(mido("write", file), "");
    std::string error;
    // Loading replaces the song of the host: the tracks of the fixture are gone and two remain,
    // the conductor and "Lead".
    ASSERT_TRUE(loadMidiFile(host, file, &error)) << error;
    const Song& s = host.song();
    EXPECT_EQ(s.ticksPerQuarter(), 96u);
    ASSERT_EQ(s.tracks().size(), 2u);
    EXPECT_EQ(s.tempoMap().tempoAt(0), 400000u);
    EXPECT_EQ(s.tempoMap().positionToTicks(2, 1, 0), 288) << "3/4 at 96 ticks a quarter";
    const Track& lead = *s.tracks()[1];
    EXPECT_EQ(lead.props.name, u"Lead");
    EXPECT_EQ(lead.props.channel, 3);
    std::vector<std::tuple<INT64, DWORD, BYTE, BYTE, BYTE>> got;
    for (const auto& [k, e] : lead.blocks[0]->events)
        got.emplace_back(k.time, e.kind, e.data1, e.data2, e.kind == SEQEV_NOTE ? e.data3 : 0);
    // Two notes on key 64 overlap, and each end is matched to the oldest note still open. The
    // first runs from 0 to 96, the second from 48 to 192, which is the length of 144 checked
    // below.
    EXPECT_EQ(got, (std::vector<std::tuple<INT64, DWORD, BYTE, BYTE, BYTE>>{
                       {0, SEQEV_PROGRAM, 25, 0, 0},
                       {0, SEQEV_NOTE, 64, 90, 10}, // first in, first out: ends at 96
                       {48, SEQEV_NOTE, 64, 70, 64},
                       {192, SEQEV_PITCHBEND, 0, 0, 0},
                       {204, SEQEV_CONTROL, 7, 99, 0},
                   }));
    const auto& events = lead.blocks[0]->events;
    // The first event is the program change, so the notes are second and third.
    EXPECT_EQ(std::next(events.begin())->second.value, 96u);
    EXPECT_EQ(std::next(events.begin(), 2)->second.value, 144u);
    // The imported block ends at its last event, the controller at 204, which is later than the
    // last note end at 192.
    EXPECT_EQ(lead.blocks[0]->props.end, 204);
}

TEST_F(MidiFiles, FormatZeroSplitsByChannel) {
    // One track: tempo, a note on channel 1, a note on channel 10, a text.
    const std::vector<BYTE> file = {
        'M',  'T',  'h',  'd',  0,    0,    0,    6,  0, 0, 0, 1, 0, 120, //
        'M',  'T',  'r',  'k',  0,    0,    0,    32,                     //
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,                         // tempo 500000
        0x00, 0x90, 60,   100,                                            //
        0x00, 0x99, 36,   90,                                             //
        0x78, 0x80, 60,   0,                                              //
        0x00, 0x89, 36,   0,                                              //
        0x00, 0xFF, 0x01, 0x01, 'x',                                      //
        0x00, 0xFF, 0x2F, 0x00,                                           //
    };
    // Both notes start at 0. The delta 0x78 puts the end of the first at 120, and the delta 0
    // after it puts the other end on the same tick.
    MidiImportResult r = importMidi(file);
    ASSERT_TRUE(r.song) << r.error << " at " << r.errorOffset;
    // One track in the file becomes three: the conductor takes the tempo and the text, and
    // channels 0 and 9 get a track each, in that order.
    ASSERT_EQ(r.song->tracks().size(), 3u);
    EXPECT_EQ(r.song->tracks()[0]->blocks[0]->events.size(), 2u) << "tempo and text";
    EXPECT_EQ(r.song->tracks()[1]->props.channel, 0);
    EXPECT_EQ(r.song->tracks()[2]->props.channel, 9);
    EXPECT_EQ(r.song->tracks()[2]->blocks[0]->events.begin()->second.value, 120u);
}

TEST_F(MidiFiles, BadInputIsAClearErrorAndTheSongStays) {
    // A valid header of 14 bytes: format 1, one track, and 0x01E0 = 480 ticks a quarter. The cases
    // below spoil one thing at a time.
    const std::vector<BYTE> header = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 1, 0xE0};
    auto withTrack = [&](std::vector<BYTE> track, std::vector<BYTE> head = {}) {
        std::vector<BYTE> f = head.empty() ? header : head;
        // Fills just the low byte of the chunk length, so a track passed in must be shorter than
        // 256 bytes.
        f.insert(f.end(), {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<BYTE>(track.size())});
        f.insert(f.end(), track.begin(), track.end());
        return f;
    };
    std::vector<BYTE> format2 = header;
    // Byte 9 is the low byte of the format, which follows the 4-byte tag and the 4-byte length.
    format2[9] = 2;
    std::vector<BYTE> manyTracks = header;
    // Bytes 10 and 11 hold the track count, here 65535 with no track behind it. The reader has to
    // report the missing tracks and not trust the number.
    manyTracks[10] = 0xFF;
    manyTracks[11] = 0xFF;
    std::vector<BYTE> pastEnd = withTrack({0x00, 0xFF, 0x2F, 0x00});
    // The length field takes bytes 18 to 21, after the header and the tag, so this is its low
    // byte. The error points to the start of the field.
    pastEnd[21] = 0x40; // the track claims 64 bytes
    // Track data starts at byte 22, after 14 of header and 8 of chunk head, so a bad byte
    // following a one-byte delta is at 23. In the last case FF FF FF 7F gives 268435455, the
    // largest time allowed; the note start fits there, and the delta of 1 passes the limit,
    // reported at the status byte, 30.
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
        std::string message;
        std::size_t offset;
    } cases[] = {
        {"empty", {}, "the header chunk is cut short", 0},
        {"not MIDI", {'R', 'I', 'F', 'F', 0, 0, 0, 6}, "not a Standard MIDI File (no MThd header)", 0},
        {"truncated header", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, "the header chunk is cut short", 8},
        {"format 2", format2, "format 2 (independent sequences) is not supported", 8},
        {"track length past the end", pastEnd, "chunk length 64 runs past the end of the file", 18},
        {"long number", withTrack({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), "variable-length number longer than four bytes", 22},
        {"no running status", withTrack({0x00, 0x40, 0x40}), "data byte without running status", 23},
        {"cut in a message", withTrack({0x00, 0x90, 60}), "file ends inside a channel message", 25},
        {"meta past its chunk", withTrack({0x00, 0xFF, 0x01, 0x7F, 'a'}), "meta event is cut short", 26},
        {"absurd track count", manyTracks, "file ends after 0 of 65535 tracks", 14},
        {"status not allowed", withTrack({0x00, 0xF8}), "status byte F8 is not allowed in a track", 23},
        {"time beyond the range", withTrack({0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 1, 0x01, 0x80, 60, 0}),
         "event time beyond 268435455 ticks", 30},
    };
    // A failed import gives no song at all, together with a message and the offset where reading
    // stopped.
    for (const auto& tc : cases) {
        MidiImportResult r = importMidi(tc.bytes);
        EXPECT_FALSE(r.song) << tc.what;
        EXPECT_EQ(r.error, tc.message) << tc.what;
        EXPECT_EQ(r.errorOffset, tc.offset) << tc.what;
    }
    // Through the host: the file is named and the song stays.
    const SongSnapshot before = snapshot(host.song());
    const fs::path bad = dir / "bad.mid";
    // The stream is a temporary, so the file is closed at the end of the statement, before it is
    // loaded. Index 6 is the "no running status" case and must be changed if the table is
    // reordered, as the message below belongs to it.
    std::ofstream(bad, std::ios::binary)
        .write(reinterpret_cast<const char*>(cases[6].bytes.data()),
               static_cast<std::streamsize>(cases[6].bytes.size()));
    std::string error;
    EXPECT_FALSE(loadMidiFile(host, bad, &error));
    EXPECT_EQ(error, bad.string() + ": byte 23: data byte without running status");
    EXPECT_EQ(snapshot(host.song()), before);
}

TEST_F(MidiFiles, DumpShowsBarsBeatsAndKinds) {
    const std::string text = dumpSong(host.song());
    // The dump counts channels from 1, so channel 2 of the song reads as 3.
    EXPECT_NE(text.find("Track 1 \"Guitar\", channel 3"), std::string::npos) << text;
    // At 480 ticks a quarter, a 4/4 bar has 1920 ticks, so the block starting at 1920 opens bar 2.
    EXPECT_NE(text.find("   2:1:000  note      C4   ( 60) vel 100 len 240  ch 3"), std::string::npos) << text;
    // Bends are shown as the distance from the centre: 10240 - 8192 = 2048.
    EXPECT_NE(text.find("   2:1:240  bend      +2048"), std::string::npos) << text;
    // The tempo is a minute divided by the quarter: 60000000 / 500000 = 120.
    EXPECT_NE(text.find("   1:1:000  meta      tempo 120.00 (500000 us a quarter)"), std::string::npos) << text;
    EXPECT_NE(text.find("   1:1:000  meta      time signature 4/4"), std::string::npos) << text;
    host.addEvent(host.conductorTrack(), host.conductorBlock(),
                  EventDesc::meta(960, 0x7F, {0x43, 0x7B, 0x01, 0x22, 19, 0x7F, 0x7F}));
    // The song has changed, so it is dumped anew. Tick 960 is two quarters into bar 1, which makes
    // it beat 3.
    EXPECT_NE(dumpSong(host.song()).find("   1:3:000  meta      chord name Db 7"), std::string::npos);
}

} // namespace
} // namespace lyra::host::test
