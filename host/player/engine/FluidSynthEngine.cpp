// liblyrasynth.so: the synthesizer behind the player's SynthEngine table.

#include <alsa/asoundlib.h>

#include <cstdio>
#include <fluidsynth.h>
#include <initializer_list>
#include <memory>
#include <new>

#include "host/player/SynthEngine.h"

// Owns the three library objects in the order they depend on each other: the driver pulls sound
// from the synth, and the synth uses the settings, so destruction runs the other way round. The
// null checks let a half-built engine be destroyed too.
struct LyraSynthEngine {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    ~LyraSynthEngine() {
        if (driver)
            delete_fluid_audio_driver(driver);
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
};

namespace {

void silentAlsa(const char*, int, const char*, int, const char*, ...) {}

// The work sits in the initializer of a local static, so it runs once per process, even when two
// threads make engines together.
void quiet() {
    // The library's own messages would go to stderr; the player reports what matters.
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

// Owned here until create hands it out; destroy takes it back.
LyraSynthEngine* create(const char* soundFont, int sampleRate, int audioDevice, char* error, std::size_t size) {
    quiet();
    std::unique_ptr<LyraSynthEngine> engine;
    const auto fail = [&](const char* why) -> LyraSynthEngine* {
        // A message longer than size is cut to fit.
        std::snprintf(error, size, "%s", why);
        return nullptr;
    };
    // Nothing is thrown across the library's C interface.
    try {
        engine = std::make_unique<LyraSynthEngine>();
    } catch (const std::bad_alloc&) {
        return fail("the synthesizer cannot start");
    }
    // From here on a failing return destroys engine, which frees whatever has been made so far.
    if (!(engine->settings = new_fluid_settings()))
        return fail("the synthesizer cannot start");
    // Settings go in before new_fluid_synth, which reads the sample rate when the synth is made.
    fluid_settings_setnum(engine->settings, "synth.sample-rate", sampleRate);
    // The audio driver renders on its own thread while send is called from another, so the synth
    // has to lock its calls.
    fluid_settings_setint(engine->settings, "synth.threadsafe-api", 1);
    engine->synth = new_fluid_synth(engine->settings);
    // The test for a null synth comes first, so sfload never gets one. The 1 resets the channels'
    // presets, so they pick up the new font.
    if (!engine->synth || fluid_synth_sfload(engine->synth, soundFont, 1) == FLUID_FAILED)
        return fail("the sound font does not load");
    // A null driver is not a failure: the engine still takes messages and renders, and
    // hasAudioDevice answers 0.
    if (audioDevice)
        engine->driver = new_fluid_audio_driver(engine->settings, engine->synth);
    return engine.release();
}

void destroy(LyraSynthEngine* engine) { std::unique_ptr<LyraSynthEngine> owned(engine); }

// The low four bits of status are the channel and the high four the kind: 0x93 is a note-on for
// channel 3. Statuses from 0xF0 up, and stray data bytes, are ignored.
void send(LyraSynthEngine* engine, unsigned char status, unsigned char data1, unsigned char data2) {
    fluid_synth_t* s = engine->synth;
    const int ch = status & 0x0F;
    switch (status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(s, ch, data1);
        break;
    case 0x90:
        if (data2)
            fluid_synth_noteon(s, ch, data1, data2);
        else
            fluid_synth_noteoff(s, ch, data1);
        break;
    case 0xA0:
        fluid_synth_key_pressure(s, ch, data1, data2);
        break;
    case 0xB0:
        fluid_synth_cc(s, ch, data1, data2);
        break;
    case 0xC0:
        fluid_synth_program_change(s, ch, data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(s, ch, data1);
        break;
    case 0xE0:
        // data1 holds the low seven bits, data2 the high seven: 0 and 64 give 8192, the centre.
        fluid_synth_pitch_bend(s, ch, data1 | data2 << 7);
        break;
    default:
        break;
    }
}

void render(LyraSynthEngine* engine, int frames, float* out) {
    // Both channels go to one buffer, left from index 0 and right from 1, each in steps of 2, so
    // out needs room for 2 * frames floats.
    fluid_synth_write_float(engine->synth, frames, out, 0, 2, out, 1, 2);
}

int hasAudioDevice(const LyraSynthEngine* engine) { return engine->driver != nullptr; }

// Filled by position, so the order must match the members of LyraSynthApi.
constexpr LyraSynthApi kApi = {create, destroy, send, render, hasAudioDevice};

} // namespace

extern "C" __attribute__((visibility("default"))) const LyraSynthApi* lyraSynthApi() { return &kApi; }
