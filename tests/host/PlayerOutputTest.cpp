// The player's outputs: the embedded synthesizer renders what it was sent,
// and machines without sound devices give no sound and no error.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "HostFixture.h"
#include "host/player/AlsaOutput.h"
#include "host/player/HostPlayer.h"
#include "host/player/SynthOutput.h"
#include "host/transport/Transport.h"
#include "support/ScratchDir.h"

namespace lyra::host::test {
namespace {

// Runs without real time: advance() moves the transport's clock by hand, and renderToNow() then
// makes the sound up to that moment. At 120 a minute 480 ticks last 0.5 s, so the note begins at
// 0.5 s and ends at 1.0 s.
TEST(SynthOutput, RendersTheNotesTheTransportPlays) {
    SeqHost host;
    const DWORD t = host.addTrack({SEQKIND_MIDI, u"Piano", 0, 0});
    const DWORD b = host.addBlock(t, {SEQKIND_MIDI, 0, 1920, u""});
    host.addEvent(t, b, EventDesc::note(480, 60, 110, 480)); // 0.5 s to 1.0 s at 120 a minute
    std::string error;
    // The synthesizer gets the transport's own clock, so the place of a note in the samples can be
    // compared with its time in the song.
    std::shared_ptr<SynthOutput> synth =
        SynthOutput::create({SynthOutput::kDefaultSoundFont, false, &host.transport().clock()}, &error);
    ASSERT_TRUE(synth) << error;
    host.playerObject().addOutput(synth);
    ASSERT_EQ(host.transport().setState(1), S_OK);
    host.transport().advance(2500);
    synth->renderToNow();
    const std::vector<float> s = synth->samples();
    // Two seconds of two-channel samples as a lower bound; the clock was advanced by 2.5 s.
    ASSERT_GE(s.size(), std::size_t(2 * SynthOutput::kSampleRate * 2));
    // The windows keep clear of the edges at 0.5 s and 1.0 s. The last one starts a full second
    // after the note's end to let its release fade, and is judged against the note's own loudness
    // because a faint tail may remain.
    const double before = rms(s, 0.0, 0.45), during = rms(s, 0.6, 0.9), after = rms(s, 2.0, 2.4);
    EXPECT_LT(before, 1e-4) << "silence before the note";
    EXPECT_GT(during, 0.01) << "the note sounds";
    EXPECT_LT(after, during / 20) << "and it ended";
    const lyra::test::ScratchDir scratch{"lyra-synth"};
    const auto path = scratch / "rendered.wav";
    ASSERT_TRUE(synth->writeWav(path, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    // A WAV file begins with "RIFF", four bytes of size and "WAVE", hence the comparisons at
    // offsets 0 and 8.
    char head[12];
    in.read(head, sizeof head);
    EXPECT_EQ(std::string(head, 4), "RIFF");
    EXPECT_EQ(std::string(head + 8, 4), "WAVE");
    // A 44-byte header, then two bytes for each sample.
    EXPECT_EQ(std::filesystem::file_size(path), 44 + s.size() * 2);
    host.playerObject().removeOutput(synth.get());
}

// On Linux this file lists what is mapped into the running process, shared libraries included. If
// it cannot be opened, the result is an empty string.
std::string mappedFiles() {
    std::ifstream in("/proc/self/maps");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Skips the 44-byte header and joins low and high bytes. The cast restores the sign: FF FF gives
// 65535, which becomes -1. A missing file gives an empty vector, and an odd last byte is dropped.
std::vector<short> wavSamples(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(44);
    std::vector<short> out;
    unsigned char b[2];
    while (in.read(reinterpret_cast<char*>(b), 2))
        out.push_back(static_cast<short>(b[0] | b[1] << 8));
    return out;
}

// Reads four bytes, lowest first. The zeroed buffer makes a missing file come out as 0, and the
// top byte is widened to unsigned so that a value of 128 or more does not overflow a signed shift.
unsigned littleEndian32(const std::filesystem::path& path, std::streamoff at) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(at);
    unsigned char b[4] = {};
    in.read(reinterpret_cast<char*>(b), 4);
    return b[0] | b[1] << 8 | b[2] << 16 | unsigned{b[3]} << 24;
}

TEST(SynthOutput, ItsLibraryIsLoadedWhenTheFirstSynthesizerIsMade) {
    std::string error;
    // The result is dropped at the end of this statement, so the libraries must still be mapped
    // after that.
    ASSERT_TRUE(SynthOutput::create({SynthOutput::kDefaultSoundFont, false, nullptr}, &error)) << error;
    const std::string maps = mappedFiles();
    EXPECT_NE(maps.find("/liblyrasynth.so"), std::string::npos);
    EXPECT_NE(maps.find("libfluidsynth"), std::string::npos);
}

// A song with a note from 0.5 s to 1.0 s, rendered on the manual clock.
struct Rendering : ::testing::Test {
    // Tests give their synthesizers a pointer to this host's clock. Those synthesizers are locals
    // of the test body and go before the fixture does.
    SeqHost host;
    lyra::test::ScratchDir scratch{"lyra-render"};
    std::string error;
    void SetUp() override {
        const DWORD t = host.addTrack({SEQKIND_MIDI, u"Piano", 0, 0});
        const DWORD b = host.addBlock(t, {SEQKIND_MIDI, 0, 1920, u""});
        host.addEvent(t, b, EventDesc::note(480, 60, 110, 480));
    }
    // Plays ms milliseconds from start to stop. Rendering comes after the clock has moved, since
    // it runs up to the clock's current time, and before the output is detached. A failed start
    // returns from here only, leaving the output attached.
    void play(const std::shared_ptr<SynthOutput>& synth, INT64 ms) {
        host.playerObject().addOutput(synth);
        ASSERT_EQ(host.transport().setState(1), S_OK);
        host.transport().advance(ms);
        host.transport().setState(0);
        synth->renderToNow();
        host.playerObject().removeOutput(synth.get());
    }
};

TEST_F(Rendering, AStreamedWavFileAppearsWholeWhenFinishedAndHoldsTheNote) {
    const auto path = scratch / "song.wav";
    std::shared_ptr<SynthOutput> synth =
        SynthOutput::create({SynthOutput::kDefaultSoundFont, false, &host.transport().clock()}, &error);
    ASSERT_TRUE(synth) << error;
    // Set up before playing, so that the rendered sound goes to the file from the first sample.
    ASSERT_TRUE(synth->streamToWav(path, &error)) << error;
    play(synth, 2000);
    EXPECT_TRUE(synth->samples().empty()) << "streamed, not kept";
    EXPECT_FALSE(std::filesystem::exists(path)) << "the file appears only when complete";
    ASSERT_TRUE(synth->finishWav(&error)) << error;

    const std::vector<short> pcm = wavSamples(path);
    // An exact count this time: 2 s at the sample rate, times two channels.
    EXPECT_EQ(pcm.size(), std::size_t(2 * SynthOutput::kSampleRate * 2));
    EXPECT_EQ(littleEndian32(path, 40), pcm.size() * 2) << "data chunk size";
    // The RIFF size leaves out its own first 8 bytes, so it is 44 - 8 = 36 plus the data bytes.
    EXPECT_EQ(littleEndian32(path, 4), 36 + pcm.size() * 2) << "RIFF chunk size";
    std::vector<float> s(pcm.begin(), pcm.end());
    // Brings 16-bit values back to about -1 to 1, so that rms() can be held against limits like
    // those of the float test.
    for (float& v : s)
        v /= 32767;
    EXPECT_LT(rms(s, 0.0, 0.45), 1e-3) << "silence before the note";
    EXPECT_GT(rms(s, 0.6, 0.9), 0.01) << "the note sounds";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1) << "no temporary file left";
}

TEST_F(Rendering, AWavFileThatCannotBeWrittenIsRefusedAtOnceByItsName) {
    const std::string path = scratch.file("missing/song.wav");
    auto synth = SynthOutput::create({SynthOutput::kDefaultSoundFont, false, &host.transport().clock()}, &error);
    ASSERT_TRUE(synth) << error;
    EXPECT_FALSE(synth->streamToWav(path, &error));
    // Searching backwards from position 0 can match only at the start, so this checks a prefix and
    // leaves room for a reason after it.
    EXPECT_EQ(error.rfind(path + ": cannot write", 0), 0u) << error;
}

TEST_F(Rendering, ADenseLoudPassageStaysBelowFullScaleAndStaysLoud) {
    // Every channel but the drums plays a six-note cluster at full velocity.
    const DWORD t = host.addTrack({SEQKIND_MIDI, u"Tutti", kNoChannel, 0});
    const DWORD b = host.addBlock(t, {SEQKIND_MIDI, 0, 1920, u""});
    // Fifteen channels with six notes each make 90 notes at once, from 0 to 1.0 s. The fixture's
    // piano note joins them at 0.5 s.
    for (DWORD ch = 0; ch < 16; ++ch)
        if (ch != 9)
            for (BYTE key : {36, 43, 48, 52, 55, 60})
                host.addEvent(t, b, EventDesc::note(0, key, 127, 960, ch));
    std::shared_ptr<SynthOutput> synth =
        SynthOutput::create({SynthOutput::kDefaultSoundFont, false, &host.transport().clock()}, &error);
    ASSERT_TRUE(synth) << error;
    play(synth, 1500);
    const std::vector<float> s = synth->samples();
    ASSERT_FALSE(s.empty());
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::fabs(v));
    // The small margin allows for float rounding. The lower bound that follows keeps an output
    // that is merely too quiet from passing.
    EXPECT_LE(peak, SynthOutput::kCeiling + 1e-6f);
    EXPECT_GT(peak, SynthOutput::kCeiling * 0.9f) << "the limiter lowers only what would clip";
    EXPECT_GT(rms(s, 0.1, 0.9), 0.1);
}

TEST(SynthOutput, AMissingSoundFontIsAnErrorNotACrash) {
    std::string error;
    EXPECT_FALSE(SynthOutput::create({"/nonexistent/font.sf2", true, nullptr}, &error));
    EXPECT_EQ(error, "/nonexistent/font.sf2: sound font not found");
    // The default output with the audio device: a machine without one still
    // gets a working synthesizer.
    auto synth = SynthOutput::create({}, &error);
    ASSERT_TRUE(synth) << error;
    // A note on and its note off on the first channel. Nothing is measured; the calls just have to
    // work whether or not there is an audio device.
    synth->send({0x90, 60, 100});
    synth->send({0x80, 60, 0});
}

// The expected outcome depends on the machine: without the sequencer device there is no output and
// a message saying so, with it the output opens and accepts messages.
TEST(AlsaOutput, WithoutASequencerThereIsNoOutputAndNoCrash) {
    std::string error;
    auto out = AlsaOutput::open("", &error);
    if (!std::filesystem::exists("/dev/snd/seq")) {
        EXPECT_FALSE(out);
        EXPECT_NE(error.find("no ALSA sequencer"), std::string::npos) << error;
    } else {
        ASSERT_TRUE(out) << error;
        // Velocity 1 is the faintest real note on, since MIDI treats velocity 0 as a note off.
        out->send({0x90, 60, 1});
        out->send({0x80, 60, 0});
    }
}

} // namespace
} // namespace lyra::host::test
