#include "host/player/SynthOutput.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fluidsynth.h>
#include <sys/stat.h>

#include "host/transport/HostClock.h"

namespace lyra::host {

struct SynthOutput::Impl {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    const HostClock* clock = nullptr;
    long long rendered = 0; // frames
    long long startMs = 0;
    std::vector<float> samples;
    ~Impl() {
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
};

namespace {
void silentAlsa(const char*, int, const char*, int, const char*, ...) {}

void quiet() {
    // The library's own messages would go to stderr; we report what matters.
    static const bool done = [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
        // The audio driver tries the sound devices through ALSA, which tells
        // stderr about each one missing.
        snd_lib_error_set_handler(silentAlsa);
        return true;
    }();
    (void)done;
}
} // namespace

std::unique_ptr<SynthOutput> SynthOutput::create(const Options& options, std::string* error) {
    quiet();
    auto impl = std::make_unique<Impl>();
    struct stat st {};
    if (::stat(options.soundFont.c_str(), &st) != 0) {
        if (error)
            *error = options.soundFont + ": sound font not found";
        return nullptr;
    }
    impl->settings = new_fluid_settings();
    if (!impl->settings) {
        if (error)
            *error = "the synthesizer cannot start";
        return nullptr;
    }
    fluid_settings_setnum(impl->settings, "synth.sample-rate", kSampleRate);
    fluid_settings_setint(impl->settings, "synth.threadsafe-api", 1);
    impl->synth = new_fluid_synth(impl->settings);
    if (!impl->synth || fluid_synth_sfload(impl->synth, options.soundFont.c_str(), 1) == FLUID_FAILED) {
        if (error)
            *error = options.soundFont + ": the sound font does not load";
        return nullptr;
    }
    impl->clock = options.renderClock;
    if (impl->clock)
        impl->startMs = impl->clock->nowMilliseconds();
    std::unique_ptr<SynthOutput> out(new SynthOutput(std::move(impl)));
    if (options.audioDevice && !options.renderClock)
        out->driver_ = new_fluid_audio_driver(out->impl_->settings, out->impl_->synth);
    return out;
}

SynthOutput::SynthOutput(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SynthOutput::~SynthOutput() {
    if (driver_)
        delete_fluid_audio_driver(static_cast<fluid_audio_driver_t*>(driver_));
}

void SynthOutput::renderUntilLocked(long long frame) {
    Impl& i = *impl_;
    // Bounded steps, so a long silence never asks for one huge block.
    while (i.rendered < frame) {
        const int n = static_cast<int>(std::min<long long>(frame - i.rendered, 4096));
        const std::size_t at = i.samples.size();
        i.samples.resize(at + 2 * static_cast<std::size_t>(n));
        fluid_synth_write_float(i.synth, n, i.samples.data() + at, 0, 2, i.samples.data() + at, 1, 2);
        i.rendered += n;
    }
}

void SynthOutput::renderToNow() {
    std::lock_guard lock(lock_);
    if (!impl_->clock)
        return;
    const long long ms = impl_->clock->nowMilliseconds() - impl_->startMs;
    renderUntilLocked(ms * kSampleRate / 1000);
}

void SynthOutput::send(const MidiMessage& m) {
    std::lock_guard lock(lock_);
    Impl& i = *impl_;
    if (i.clock)
        renderUntilLocked((i.clock->nowMilliseconds() - i.startMs) * kSampleRate / 1000);
    const int ch = m.channel();
    switch (m.type()) {
    case 0x80:
        fluid_synth_noteoff(i.synth, ch, m.data1);
        break;
    case 0x90:
        if (m.data2)
            fluid_synth_noteon(i.synth, ch, m.data1, m.data2);
        else
            fluid_synth_noteoff(i.synth, ch, m.data1);
        break;
    case 0xA0:
        fluid_synth_key_pressure(i.synth, ch, m.data1, m.data2);
        break;
    case 0xB0:
        fluid_synth_cc(i.synth, ch, m.data1, m.data2);
        break;
    case 0xC0:
        fluid_synth_program_change(i.synth, ch, m.data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(i.synth, ch, m.data1);
        break;
    case 0xE0:
        fluid_synth_pitch_bend(i.synth, ch, m.data1 | m.data2 << 7);
        break;
    default:
        break;
    }
}

std::vector<float> SynthOutput::samples() const {
    std::lock_guard lock(lock_);
    return impl_->samples;
}

bool SynthOutput::writeWav(const std::string& path, std::string* error) const {
    const std::vector<float> s = samples();
    std::vector<unsigned char> out;
    auto u32 = [&](unsigned v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&](unsigned v) {
        out.push_back(static_cast<unsigned char>(v));
        out.push_back(static_cast<unsigned char>(v >> 8));
    };
    const unsigned dataBytes = static_cast<unsigned>(s.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    u32(36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1); // PCM
    u16(2);
    u32(kSampleRate);
    u32(kSampleRate * 4);
    u16(4);
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    for (float f : s)
        u16(static_cast<unsigned>(static_cast<short>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767))) & 0xFFFF);
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
    if (f)
        ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
        if (error)
            *error = path + ": cannot write";
    }
    return ok;
}

double rms(const std::vector<float>& s, double from, double to, int rate) {
    const std::size_t a = std::min(s.size(), static_cast<std::size_t>(from * rate) * 2);
    const std::size_t b = std::min(s.size(), static_cast<std::size_t>(to * rate) * 2);
    if (b <= a)
        return 0;
    double sum = 0;
    for (std::size_t i = a; i < b; ++i)
        sum += double{s[i]} * s[i];
    return std::sqrt(sum / static_cast<double>(b - a));
}

} // namespace lyra::host
