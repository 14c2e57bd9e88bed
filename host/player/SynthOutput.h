#pragma once
// The embedded synthesizer (FluidSynth with a General MIDI sound font), the
// player's default output, so that an audition sounds out of the box. It
// plays through the audio device when there is one; without one it stays
// silent and reports no error (hasAudioDevice says which). In rendering mode
// it renders what it is sent at the times the host clock gives, and either
// keeps the samples (for a test to measure) or streams them to a WAV file.
//
// The synthesizer's library (liblyrasynth.so, beside the program) is loaded
// the first time an output is made. What is rendered passes a limiter that
// lowers the level at once where the mix would go past full scale and lets
// it back slowly, so a dense passage never clips.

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
    // The limiter's ceiling: the highest sample magnitude rendered.
    static constexpr float kCeiling = 0.97f;

    struct Options {
        std::string soundFont = kDefaultSoundFont;
        // Play through the audio device (when there is one).
        bool audioDevice = true;
        // Rendering mode: render what is played on the clock's time.
        const HostClock* renderClock = nullptr;
    };

    // Null with *error set when the synthesizer or the sound font cannot be
    // loaded; a missing audio device is no error.
    static std::unique_ptr<SynthOutput> create(const Options& options, std::string* error = nullptr);
    ~SynthOutput() override;

    void send(const MidiMessage& message) override;
    bool hasAudioDevice() const;

    // Rendering mode, before anything is rendered: stream the sound to a WAV
    // file (16-bit stereo PCM) rather than keeping it; finishWav completes
    // the file. False with *error naming path when it cannot be written.
    bool streamToWav(const std::string& path, std::string* error = nullptr);
    // Rendering mode: renders up to the clock's time now.
    void renderToNow();
    // Interleaved stereo samples kept so far (rendering mode without a WAV file).
    std::vector<float> samples() const;
    // The kept samples as 16-bit stereo PCM; written to a temporary file and renamed into place.
    bool writeWav(const std::string& path, std::string* error = nullptr) const;
    // Completes the streamed WAV file (its sizes, then renamed into place
    // over the path given). False with *error naming wavPath when any write failed;
    // the target is then left as it was.
    bool finishWav(std::string* error = nullptr);

private:
    struct Impl;
    explicit SynthOutput(std::unique_ptr<Impl> impl);
    void renderUntilLocked(long long frame);

    std::unique_ptr<Impl> impl_;
    mutable std::mutex lock_;
};

// Root mean square of interleaved samples in [from, to) seconds.
double rms(const std::vector<float>& stereo, double fromSeconds, double toSeconds,
           int sampleRate = SynthOutput::kSampleRate);

} // namespace lyra::host
