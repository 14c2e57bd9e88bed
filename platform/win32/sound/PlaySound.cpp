// PlaySound over a SoundOutput; the ALSA output plays on a thread of its own.
// ALSA is optional: a build without it has an output that never starts, so
// PlaySound answers FALSE as it does when no device is there.

#if LYRA_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include "platform/registry/FileVersion.h"
#include "platform/win32/WinSound.h"
#include "platform/win32/sound/SoundOutput.h"

namespace lyra {

namespace {

#if LYRA_HAVE_ALSA

// ALSA reports a missing device on stderr; PlaySound's answer says it already.
void quiet(const char*, int, const char*, int, const char*, ...) {}

class AlsaOutput : public SoundOutput {
public:
    AlsaOutput() { snd_lib_error_set_handler(quiet); }
    ~AlsaOutput() override { stop(); }

    bool start(const Wave& wave, bool loop) override {
        stop();
        snd_pcm_t* pcm = nullptr;
        if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0)
            return false;
        const snd_pcm_format_t format = wave.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
        if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, wave.channels, wave.sampleRate, 1, 100000) <
            0) {
            snd_pcm_close(pcm);
            return false;
        }
        stopping_ = false;
        playing_ = true;
        thread_ = std::thread([this, pcm, wave, loop] {
            const std::size_t frame = wave.channels * (wave.bitsPerSample / 8);
            const snd_pcm_uframes_t frames = wave.samples.size() / frame;
            do {
                snd_pcm_uframes_t done = 0;
                while (!stopping_ && done < frames) {
                    const snd_pcm_uframes_t chunk = std::min<snd_pcm_uframes_t>(frames - done, 1024);
                    const snd_pcm_sframes_t n = snd_pcm_writei(pcm, wave.samples.data() + done * frame, chunk);
                    if (n < 0 && snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0)
                        break;
                    if (n > 0)
                        done += static_cast<snd_pcm_uframes_t>(n);
                }
            } while (loop && !stopping_);
            if (!stopping_)
                snd_pcm_drain(pcm);
            snd_pcm_close(pcm);
            playing_ = false;
        });
        return true;
    }

    void stop() override {
        stopping_ = true;
        if (thread_.joinable())
            thread_.join();
        playing_ = false;
    }

    bool playing() const override { return playing_; }

private:
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> playing_{false};
};

#else

// No ALSA in this build: no device ever opens.
class AlsaOutput : public SoundOutput {
public:
    bool start(const Wave&, bool) override { return false; }
    void stop() override {}
    bool playing() const override { return false; }
};

#endif

std::mutex g_mutex;
std::unique_ptr<SoundOutput>& output() {
    static std::unique_ptr<SoundOutput> o = makeAlsaOutput();
    return o;
}

} // namespace

std::unique_ptr<SoundOutput> makeAlsaOutput() { return std::make_unique<AlsaOutput>(); }

void setSoundOutput(std::unique_ptr<SoundOutput> next) {
    std::lock_guard lock(g_mutex);
    if (output())
        output()->stop();
    output() = next ? std::move(next) : makeAlsaOutput();
}

} // namespace lyra

BOOL PlaySound(LPCSTR sound, HMODULE, DWORD flags) {
    std::lock_guard lock(lyra::g_mutex);
    auto& out = lyra::output();
    if (!sound) {
        out->stop();
        return TRUE;
    }
    if ((flags & SND_MEMORY) || (flags & SND_RESOURCE) == SND_RESOURCE || (flags & SND_ALIAS))
        return FALSE; // only files are offered
    if ((flags & SND_NOSTOP) && out->playing())
        return FALSE;
    // Win32 paths with backslashes name the same file here.
    std::string path = sound;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // A regular file of bounded size only: a pipe or a device (a sound
    // scheme may name anything) is refused, never waited on or read forever.
    constexpr std::size_t kMaxSoundFileBytes = 64 * 1024 * 1024;
    std::string text;
    lyra::FileVersion version;
    if (!lyra::readWholeFile(path, &text, &version, kMaxSoundFileBytes))
        return FALSE;
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const auto wave = lyra::parseWave(bytes);
    if (!wave || !out->start(*wave, (flags & SND_LOOP) != 0))
        return FALSE;
    if (!(flags & SND_ASYNC)) {
        while (out->playing())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return TRUE;
}
