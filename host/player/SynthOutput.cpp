/*
 * Turns channel messages into sound through a synthesizer library opened at run time. With a
 * render clock, each message first renders the frames up to the clock's present time, and these
 * pass through the limiter into memory or a WAV file. Without one, messages go straight to the
 * engine. Streaming has to start before the first frame is rendered and end with finishWav, which
 * fills in the sizes. One lock keeps rendering, sending and the file in step.
 */
#include "host/player/SynthOutput.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>

#include "host/player/SynthEngine.h"
#include "host/transport/HostClock.h"
#include "platform/afx/file/CFile.h"

namespace lyra::host {

namespace {

// The folder of the file this code was linked into (the program, or a
// library that holds the host), where the synthesizer's library lies.
std::string ownFolder() {
    Dl_info info{};
    std::string file;
    // Only an absolute path is taken, as a relative one would depend on the working directory;
    // otherwise the running program's path serves.
    if (dladdr(reinterpret_cast<void*>(&ownFolder), &info) && info.dli_fname && info.dli_fname[0] == '/')
        file = info.dli_fname;
    if (file.empty()) {
        char exe[PATH_MAX];
        // readlink adds no terminating null, so the returned length is what bounds the string.
        const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n > 0)
            file.assign(exe, static_cast<std::size_t>(n));
    }
    const std::size_t slash = file.find_last_of('/');
    // The slash stays on, so a file name can be appended directly.
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Loaded once, on first use, and kept for the rest of the process.
const LyraSynthApi* synthApi(std::string* error) {
    static std::once_flag once;
    static const LyraSynthApi* api = nullptr;
    static std::string why;
    // A failure is kept too: later calls get null and the same reason without another attempt. The
    // library is not closed after success, because api points into it.
    std::call_once(once, [] {
        void* library = dlopen((ownFolder() + kLyraSynthLibrary).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            library = dlopen(kLyraSynthLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            // dlerror describes the latest failure, here the search by bare name.
            const char* text = dlerror();
            why = std::string("the synthesizer cannot be loaded: ") + (text ? text : kLyraSynthLibrary);
            return;
        }
        auto fn = reinterpret_cast<LyraSynthApiFn>(dlsym(library, kLyraSynthApiSymbol));
        api = fn ? fn() : nullptr;
        if (!api)
            why = std::string("the synthesizer library ") + kLyraSynthLibrary + " has no " + kLyraSynthApiSymbol;
    });
    if (!api && error)
        *error = why;
    return api;
}

void putLittleEndian(BYTE* at, unsigned value, int bytes) {
    // Lowest byte first on any machine: 0x1234 in 2 bytes becomes 34 12.
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<BYTE>(value >> (8 * i));
}

// A canonical 44-byte header of 16-bit stereo PCM with dataBytes of samples.
std::array<BYTE, 44> wavHeader(unsigned dataBytes) {
    std::array<BYTE, 44> h{};
    std::memcpy(h.data(), "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    putLittleEndian(h.data() + 4, 36 + dataBytes, 4);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    putLittleEndian(h.data() + 16, 16, 4);
    putLittleEndian(h.data() + 20, 1, 2); // PCM
    putLittleEndian(h.data() + 22, 2, 2);
    putLittleEndian(h.data() + 24, SynthOutput::kSampleRate, 4);
    // Bytes a second: two channels of 2 bytes make 4 bytes a frame.
    putLittleEndian(h.data() + 28, SynthOutput::kSampleRate * 4, 4);
    putLittleEndian(h.data() + 32, 4, 2);
    putLittleEndian(h.data() + 34, 16, 2);
    std::memcpy(h.data() + 36, "data", 4);
    putLittleEndian(h.data() + 40, dataBytes, 4);
    return h;
}

void toPcm16(const float* samples, std::size_t count, std::vector<BYTE>* out) {
    out->resize(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // Clamping first keeps the value within a short: -1.0 gives -32767, 0.5 gives 16384, and
        // 3.0 gives 32767.
        const auto v = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767));
        putLittleEndian(out->data() + 2 * i, static_cast<unsigned short>(v), 2);
    }
}

// A WAV file's data chunk holds at most this many bytes (its size is 32 bits).
constexpr unsigned long long kMaxWavDataBytes = 0xFFFFFFFFull - 36;

} // namespace

struct SynthOutput::Impl {
    const LyraSynthApi* api = nullptr;
    LyraSynthEngine* engine = nullptr;
    const HostClock* clock = nullptr;
    // Counted from startMs; together they tie the clock's time to a position in the sound.
    long long rendered = 0; // frames
    long long startMs = 0;
    // Interleaved stereo, filled only while no WAV file is open.
    std::vector<float> samples;
    std::vector<float> block;
    std::vector<BYTE> pcm;
    // The limiter's gain now, at most 1.
    float gain = 1.0f;
    // The WAV file being streamed, when there is one.
    std::string wavPath;
    CFile wav;
    unsigned long long wavDataBytes = 0;
    std::string wavError;
    ~Impl() {
        // A file still open here never got through finishWav, so it is aborted rather than closed
        // as complete.
        if (wav.IsOpen())
            wav.Abort();
        if (engine)
            api->destroy(engine);
    }

    // Instant attack, a release of about a quarter of a second: a frame
    // whose peak would pass the ceiling is brought to it, and the gain
    // then climbs back towards 1 a little every frame.
    void limit(float* stereo, int frames) {
        // After a quarter of a second of frames the gain's distance from 1 has shrunk to 1/e,
        // about 37 percent.
        static const float kRelease = 1.0f - std::exp(-1.0f / (0.25f * kSampleRate));
        for (int f = 0; f < frames; ++f) {
            float* s = stereo + 2 * f;
            const float peak = std::max(std::fabs(s[0]), std::fabs(s[1]));
            // The peak is tested with the present gain applied, so the gain only drops when it is
            // not low enough already. Both channels share it, which keeps the stereo balance.
            if (peak * gain > kCeiling)
                gain = kCeiling / peak;
            s[0] *= gain;
            s[1] *= gain;
            gain += (1.0f - gain) * kRelease;
        }
    }

    void writeBlock(const float* stereo, std::size_t count) {
        // The first error sticks: rendering goes on, nothing more is written, and finishWav
        // reports it.
        if (!wavError.empty())
            return;
        // count is in floats and each becomes 2 bytes. Testing before the write keeps both header
        // sizes within 32 bits.
        if (wavDataBytes + 2 * count > kMaxWavDataBytes) {
            wavError = wavPath + ": the song is too long for a WAV file";
            return;
        }
        toPcm16(stereo, count, &pcm);
        if (!wav.Write(pcm.data(), static_cast<UINT>(pcm.size()))) {
            wavError = wavPath + ": cannot write: " + std::strerror(errno);
            return;
        }
        wavDataBytes += pcm.size();
    }
};

std::unique_ptr<SynthOutput> SynthOutput::create(const Options& options, std::string* error) {
    struct stat st {};
    // Checked before the library is loaded, so a wrong path gets its own message.
    if (::stat(options.soundFont.c_str(), &st) != 0) {
        if (error)
            *error = options.soundFont + ": sound font not found";
        return nullptr;
    }
    const LyraSynthApi* api = synthApi(error);
    if (!api)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->api = api;
    char why[256] = "";
    // A render clock rules out the audio device, since frames are then pulled by
    // renderUntilLocked.
    const bool audio = options.audioDevice && !options.renderClock;
    impl->engine = api->create(options.soundFont.c_str(), kSampleRate, audio ? 1 : 0, why, sizeof why);
    if (!impl->engine) {
        if (error)
            *error = options.soundFont + ": " + why;
        return nullptr;
    }
    impl->clock = options.renderClock;
    // Frame 0 is the clock's time at creation, not its zero.
    if (impl->clock)
        impl->startMs = impl->clock->nowMilliseconds();
    return std::unique_ptr<SynthOutput>(new SynthOutput(std::move(impl)));
}

bool SynthOutput::streamToWav(const std::string& path, std::string* error) {
    std::lock_guard lock(lock_);
    Impl& i = *impl_;
    // Without a clock nothing is rendered here, and frames already rendered would be missing from
    // the file.
    if (!i.clock || i.rendered > 0 || i.wav.IsOpen()) {
        if (error)
            *error = path + ": a WAV file is streamed only from the start of rendering";
        return false;
    }
    struct stat st {};
    // A path that does not exist yet is fine; an existing one must be a regular file.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (error)
            *error = path + (S_ISDIR(st.st_mode) ? ": is a folder, not a file" : ": not a regular file");
        return false;
    }
    // The sizes are unknown yet, so zeros hold their place until finishWav.
    const auto header = wavHeader(0);
    if (!i.wav.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite) || !i.wav.Write(header.data(), header.size())) {
        if (error)
            *error = path + ": cannot write: " + std::strerror(errno);
        i.wav.Abort();
        return false;
    }
    // Set only on success; finishWav uses it to tell a file never started from one already
    // finished.
    i.wavPath = path;
    return true;
}

SynthOutput::SynthOutput(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SynthOutput::~SynthOutput() = default;

bool SynthOutput::hasAudioDevice() const { return impl_->api->hasAudioDevice(impl_->engine) != 0; }

// The caller holds lock_. A frame already reached renders nothing, so repeated calls for one
// moment add no sound.
void SynthOutput::renderUntilLocked(long long frame) {
    Impl& i = *impl_;
    // Bounded steps, so a long silence never asks for one huge block.
    while (i.rendered < frame) {
        // 10000 frames go as 4096, 4096 and 1808.
        const int n = static_cast<int>(std::min<long long>(frame - i.rendered, 4096));
        i.block.resize(2 * static_cast<std::size_t>(n));
        i.api->render(i.engine, n, i.block.data());
        i.limit(i.block.data(), n);
        if (i.wav.IsOpen())
            i.writeBlock(i.block.data(), i.block.size());
        else
            i.samples.insert(i.samples.end(), i.block.begin(), i.block.end());
        i.rendered += n;
    }
}

void SynthOutput::renderToNow() {
    std::lock_guard lock(lock_);
    if (!impl_->clock)
        return;
    const long long ms = impl_->clock->nowMilliseconds() - impl_->startMs;
    // Multiplying before dividing keeps times under a second from becoming 0. Working from startMs
    // each time keeps rounding from adding up.
    renderUntilLocked(ms * kSampleRate / 1000);
}

void SynthOutput::send(const MidiMessage& m) {
    std::lock_guard lock(lock_);
    Impl& i = *impl_;
    // The sound up to now is rendered with the engine's earlier state, so the message takes effect
    // at its own frame.
    if (i.clock)
        renderUntilLocked((i.clock->nowMilliseconds() - i.startMs) * kSampleRate / 1000);
    i.api->send(i.engine, m.status, m.data1, m.data2);
}

std::vector<float> SynthOutput::samples() const {
    std::lock_guard lock(lock_);
    return impl_->samples;
}

bool SynthOutput::writeWav(const std::string& path, std::string* error) const {
    // samples() takes the lock only for the copy, so writing the file does not hold up send.
    const std::vector<float> s = samples();
    std::vector<BYTE> pcm;
    toPcm16(s.data(), s.size(), &pcm);
    const auto header = wavHeader(static_cast<unsigned>(pcm.size()));
    CFile file;
    bool ok = file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite) &&
              file.Write(header.data(), header.size()) && file.Write(pcm.data(), static_cast<UINT>(pcm.size()));
    // Saved at once, because Abort may change errno.
    const int why = errno;
    if (!ok)
        file.Abort();
    else
        ok = file.Close();
    if (!ok && error)
        *error = path + ": cannot write: " + std::strerror(ok ? errno : why);
    return ok;
}

bool SynthOutput::finishWav(std::string* error) {
    std::lock_guard lock(lock_);
    Impl& i = *impl_;
    if (!i.wav.IsOpen()) {
        if (error)
            *error = i.wavPath.empty() ? "no WAV file is being written" : i.wavPath + ": already finished";
        return false;
    }
    if (i.wavError.empty()) {
        const auto header = wavHeader(static_cast<unsigned>(i.wavDataBytes));
        // The new header has the placeholder's length, so it replaces it without touching the
        // samples. A failed Close counts as a failed write.
        if (i.wav.Seek(0, CFile::begin) != 0 || !i.wav.Write(header.data(), header.size()) || !i.wav.Close())
            i.wavError = i.wavPath + ": cannot write: " + std::strerror(errno);
    }
    // Still open means that streaming or one of the steps above failed.
    if (i.wav.IsOpen())
        i.wav.Abort();
    if (!i.wavError.empty() && error)
        *error = i.wavError;
    return i.wavError.empty();
}

double rms(const std::vector<float>& s, double from, double to, int rate) {
    // Seconds become a whole frame, then two floats a frame: at rate 1000, 0.5 to 1 covers floats
    // 1000 to 1999. Both ends are cut to the length, and an empty range gives 0.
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
