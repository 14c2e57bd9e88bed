// The player's outputs: the embedded synthesizer renders what it was sent,
// and machines without sound devices give no sound and no error.

#include <filesystem>
#include <fstream>

#include "HostFixture.h"
#include "host/player/AlsaOutput.h"
#include "host/player/HostPlayer.h"
#include "host/player/SynthOutput.h"
#include "host/transport/Transport.h"
#include "support/ScratchDir.h"

namespace lyra::host::test {
namespace {

TEST(SynthOutput, RendersTheNotesTheTransportPlays) {
    SeqHost host;
    const DWORD t = host.addTrack({SEQKIND_MIDI, u"Piano", 0, 0});
    const DWORD b = host.addBlock(t, {SEQKIND_MIDI, 0, 1920, u""});
    host.addEvent(t, b, EventDesc::note(480, 60, 110, 480)); // 0.5 s to 1.0 s at 120 a minute
    std::string error;
    std::shared_ptr<SynthOutput> synth =
        SynthOutput::create({SynthOutput::kDefaultSoundFont, false, &host.transport().clock()}, &error);
    ASSERT_TRUE(synth) << error;
    host.playerObject().addOutput(synth);
    ASSERT_EQ(host.transport().setState(1), S_OK);
    host.transport().advance(2500);
    synth->renderToNow();
    const std::vector<float> s = synth->samples();
    ASSERT_GE(s.size(), std::size_t(2 * SynthOutput::kSampleRate * 2));
    const double before = rms(s, 0.0, 0.45), during = rms(s, 0.6, 0.9), after = rms(s, 2.0, 2.4);
    EXPECT_LT(before, 1e-4) << "silence before the note";
    EXPECT_GT(during, 0.01) << "the note sounds";
    EXPECT_LT(after, during / 20) << "and it ended";
    const lyra::test::ScratchDir scratch{"lyra-synth"};
    const auto path = scratch / "rendered.wav";
    ASSERT_TRUE(synth->writeWav(path, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    char head[12];
    in.read(head, sizeof head);
    EXPECT_EQ(std::string(head, 4), "RIFF");
    EXPECT_EQ(std::string(head + 8, 4), "WAVE");
    EXPECT_EQ(std::filesystem::file_size(path), 44 + s.size() * 2);
    host.playerObject().removeOutput(synth.get());
}

TEST(SynthOutput, AMissingSoundFontIsAnErrorNotACrash) {
    std::string error;
    EXPECT_FALSE(SynthOutput::create({"/nonexistent/font.sf2", true, nullptr}, &error));
    EXPECT_EQ(error, "/nonexistent/font.sf2: sound font not found");
    // The default output with the audio device: a machine without one still
    // gets a working synthesizer.
    auto synth = SynthOutput::create({}, &error);
    ASSERT_TRUE(synth) << error;
    synth->send({0x90, 60, 100});
    synth->send({0x80, 60, 0});
}

TEST(AlsaOutput, WithoutASequencerThereIsNoOutputAndNoCrash) {
    std::string error;
    auto out = AlsaOutput::open("", &error);
    if (!std::filesystem::exists("/dev/snd/seq")) {
        EXPECT_FALSE(out);
        EXPECT_NE(error.find("no ALSA sequencer"), std::string::npos) << error;
    } else {
        ASSERT_TRUE(out) << error;
        out->send({0x90, 60, 1});
        out->send({0x80, 60, 0});
    }
}

} // namespace
} // namespace lyra::host::test
