#pragma once
// The embedded synthesizer (FluidSynth with a General MIDI sound font), the
// player's default output, so that an audition sounds out of the box. It
// plays through the audio device when there is one; without one it stays
// silent and reports no error. In rendering mode it renders what it is sent
// at the times the host clock gives, so that a test can write it to a WAV
// file and measure it.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/player/PlayerOutput.h"

namespace lyra::host {

class HostClock;

class SynthOutput final : public PlayerOutput {
public:
    static constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    static constexpr int kSampleRate = 44100;

    struct Options {
        std::string soundFont = kDefaultSoundFont;
        // Play through the audio device (when there is one).
        bool audioDevice = true;
        // Keep what was played, rendered on the clock's time, for writeWav.
        const HostClock* renderClock = nullptr;
    };

    // Null with *error set when the synthesizer or the sound font cannot be
    // loaded; a missing audio device is no error.
    static std::unique_ptr<SynthOutput> create(const Options& options, std::string* error = nullptr);
    ~SynthOutput() override;

    void send(const MidiMessage& message) override;
    bool hasAudioDevice() const { return driver_ != nullptr; }

    // Rendering mode: renders up to the clock's time now.
    void renderToNow();
    // Interleaved stereo samples rendered so far.
    std::vector<float> samples() const;
    // 16-bit stereo PCM; written to a temporary file and renamed into place.
    bool writeWav(const std::string& path, std::string* error = nullptr) const;

private:
    struct Impl;
    explicit SynthOutput(std::unique_ptr<Impl> impl);
    void renderUntilLocked(long long frame);

    std::unique_ptr<Impl> impl_;
    void* driver_ = nullptr;
    mutable std::mutex lock_;
};

// Root mean square of interleaved samples in [from, to) seconds.
double rms(const std::vector<float>& stereo, double fromSeconds, double toSeconds,
           int sampleRate = SynthOutput::kSampleRate);

} // namespace lyra::host
