#pragma once
// The seam between the player and the synthesizer library (liblyrasynth.so,
// FluidSynth with its audio drivers), which the player loads the first time
// a synthesizer is made, so that a process that never plays never loads the
// synthesizer's many libraries. A plain C table, so that the two sides share
// no C++ object layout.

#include <cstddef>

extern "C" {

struct LyraSynthEngine; // one synthesizer with its sound font (and audio driver)

struct LyraSynthApi {
    // Null with the reason in error (null-terminated, at most errorSize bytes).
    LyraSynthEngine* (*create)(const char* soundFont, int sampleRate, int audioDevice, char* error,
                               std::size_t errorSize);
    void (*destroy)(LyraSynthEngine* engine);
    // One channel message: status byte and its data bytes.
    void (*send)(LyraSynthEngine* engine, unsigned char status, unsigned char data1, unsigned char data2);
    // frames of interleaved stereo samples into out (2 × frames floats).
    void (*render)(LyraSynthEngine* engine, int frames, float* out);
    int (*hasAudioDevice)(const LyraSynthEngine* engine);
};

// The library's one export.
using LyraSynthApiFn = const LyraSynthApi* (*)();
inline constexpr const char* kLyraSynthApiSymbol = "lyraSynthApi";
inline constexpr const char* kLyraSynthLibrary = "liblyrasynth.so";
}
