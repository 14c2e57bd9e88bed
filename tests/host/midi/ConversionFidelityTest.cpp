// A file read and written again keeps what it had: no names it did not have,
// the way its notes end, the order of events within a tick. What cannot be
// kept (a note-off that ends no note) is left out and said.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "host/SeqHost.h"
#include "host/midi/MidiFile.h"
#include "host/song/EventDesc.h"
#include "support/ScratchDir.h"

namespace lyra::host::test {
namespace {

namespace fs = std::filesystem;

struct Command {
    std::string out;
    int status = -1;
};

Command run(const std::string& command) {
    Command r;
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    r.status = ::pclose(p);
    return r;
}

std::string fixture(const std::string& mode, const fs::path& file) {
    return run("/usr/bin/python3 " LYRA_SOURCE_DIR "/tests/host/midi/midi_fixture.py " + mode + " '" + file.string() +
               "' 2>&1")
        .out;
}

// The listing without the lines that contain what.
std::string without(std::string listing, const std::string& what) {
    std::string out;
    std::size_t at = 0;
    while (at < listing.size()) {
        const std::size_t end = listing.find('\n', at);
        const std::string line = listing.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        if (line.find(what) == std::string::npos)
            out += line;
        at = end == std::string::npos ? listing.size() : end + 1;
    }
    return out;
}

struct ConversionFidelity : ::testing::Test {
    lyra::test::ScratchDir dir{"lyra-midi-fidelity"};
    fs::path in = dir / "styles.mid";
    fs::path out = dir / "converted.mid";
    void SetUp() override { ASSERT_EQ(fixture("styles", in), ""); }
};

TEST_F(ConversionFidelity, ConvertKeepsTheFileAndSaysWhatItLeftOut) {
    const Command r =
        run(std::string(LYRA_BIN_DIR) + "/lyra convert '" + in.string() + "' '" + out.string() + "' 2>&1");
    EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.out;
    EXPECT_EQ(r.out, "lyra: " + in.string() + ": left out 1 note-off that ended no note\n");
    // Message for message as mido reads both files: no name on the tracks that
    // had none, the port and system-exclusive messages still before the
    // track's name, note-ons of velocity 0 still ending notes; only the
    // note-off that ended nothing is gone.
    const std::string original = fixture("list", in);
    ASSERT_NE(original.find("note_off channel=0 note=72"), std::string::npos) << original;
    EXPECT_EQ(fixture("list", out), without(original, "note_off channel=0 note=72"));
    EXPECT_LE(fs::file_size(out), fs::file_size(in)) << "note-ons of velocity 0 keep running status";
}

TEST_F(ConversionFidelity, AnEditedNoteEndsTheWayTheEditSays) {
    SeqHost host;
    std::string error;
    ASSERT_TRUE(loadMidiFile(host, in, &error)) << error;
    const Track& lead = *host.song().tracks()[1];
    const Block& block = *lead.blocks[0];
    // The note of key 64 gets a note-off velocity of its own; the other two
    // are left as the file had them.
    SEQKEY key{};
    EventDesc edited;
    for (const auto& [k, e] : block.events)
        if (e.kind == SEQEV_NOTE && e.data1 == 64) {
            key = {lead.handle, block.handle, k.handle};
            edited = EventDesc::fromEvent(k.time, e);
        }
    ASSERT_NE(key.event, 0u);
    EXPECT_TRUE(edited.offAsNoteOn);
    edited.data3 = 30;
    ASSERT_EQ(host.modifyEvent(key, edited), S_OK);
    ASSERT_TRUE(saveMidiFile(host.song(), out, &error)) << error;
    const std::string listing = fixture("list", out);
    for (const char* line :
         {"1 120 note_on channel=0 note=60 velocity=0", "1 240 note_off channel=0 note=64 velocity=30",
          "1 360 note_on channel=0 note=67 velocity=0", "2 480 note_off channel=1 note=36 velocity=40"})
        EXPECT_NE(listing.find(line), std::string::npos) << line << " in\n" << listing;
}

TEST_F(ConversionFidelity, ANameWhoseNeighbourIsGoneGoesFirst) {
    SeqHost host;
    std::string error;
    ASSERT_TRUE(loadMidiFile(host, in, &error)) << error;
    const Track& lead = *host.song().tracks()[1];
    const Block& block = *lead.blocks[0];
    // The name stood before the program change; without it, the name leads.
    DWORD program = 0;
    for (const auto& [k, e] : block.events)
        if (e.kind == SEQEV_PROGRAM)
            program = k.handle;
    ASSERT_NE(program, 0u);
    ASSERT_EQ(host.removeEvent({lead.handle, block.handle, program}), S_OK);
    ASSERT_TRUE(saveMidiFile(host.song(), out, &error)) << error;
    const std::string listing = fixture("list", out);
    const std::size_t name = listing.find("1 0 MetaMessage('track_name', name='Lead'");
    const std::size_t port = listing.find("1 0 MetaMessage('midi_port'");
    ASSERT_NE(name, std::string::npos) << listing;
    ASSERT_NE(port, std::string::npos) << listing;
    EXPECT_LT(name, port) << listing;
}

TEST_F(ConversionFidelity, AFileWithoutTitleIsShownByItsNameButWrittenWithout) {
    SeqHost host;
    std::string error;
    ASSERT_TRUE(loadMidiFile(host, in, &error)) << error;
    EXPECT_EQ(host.song().title(), u"styles");
    ASSERT_TRUE(saveMidiFile(host.song(), out, &error)) << error;
    EXPECT_EQ(fixture("list", out).find("track_name', name='styles'"), std::string::npos);
    // A title the user gives is the song's and goes into the file.
    host.setTitle(u"Etude");
    ASSERT_TRUE(saveMidiFile(host.song(), out, &error)) << error;
    EXPECT_NE(fixture("list", out).find("0 0 MetaMessage('track_name', name='Etude'"), std::string::npos);
}

} // namespace
} // namespace lyra::host::test
