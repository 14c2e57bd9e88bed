#include "apps/lyra/LyraCommands.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "apps/lyra/DemoSong.h"
#include "host/SeqHost.h"
#include "host/midi/MidiFile.h"
#include "host/midi/SongDump.h"
#include "host/player/AlsaOutput.h"
#include "host/player/HostPlayer.h"
#include "host/player/SynthOutput.h"
#include "host/transport/Transport.h"

namespace lyra::app {

namespace {

constexpr Command kCommands[] = {
    {"dump", "lyra dump SONG.mid          print the song as an event list", dumpCommand},
    {"convert", "lyra convert IN.mid OUT.mid  read a song and write it as a format 1 file", convertCommand},
    {"demo", "lyra demo OUT.mid            write the demonstration song", demoCommand},
    {"play", "lyra play SONG.mid [--alsa PORT] [--wav OUT.wav]  play the song (or render it to a WAV file)",
     playCommand},
};

int usage(std::string_view name) {
    for (const Command& c : kCommands)
        if (c.name == name)
            std::fprintf(stderr, "usage: %.*s\n", static_cast<int>(c.usage.size()), c.usage.data());
    return 2;
}

} // namespace

std::span<const Command> commands() { return kCommands; }

int dumpCommand(std::span<char*> args) {
    if (args.size() != 1)
        return usage("dump");
    host::SeqHost host;
    std::string error;
    if (!host::loadMidiFile(host, args[0], &error)) {
        std::fprintf(stderr, "lyra: %s\n", error.c_str());
        return 1;
    }
    std::fputs(host::dumpSong(host.song()).c_str(), stdout);
    return 0;
}

int convertCommand(std::span<char*> args) {
    if (args.size() != 2)
        return usage("convert");
    host::SeqHost host;
    std::string error;
    if (!host::loadMidiFile(host, args[0], &error) || !host::saveMidiFile(host.song(), args[1], &error)) {
        std::fprintf(stderr, "lyra: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int demoCommand(std::span<char*> args) {
    if (args.size() != 1)
        return usage("demo");
    host::SeqHost host;
    buildDemoSong(host);
    std::string error;
    if (!host::saveMidiFile(host.song(), args[0], &error)) {
        std::fprintf(stderr, "lyra: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int playCommand(std::span<char*> args) {
    std::string song, alsa, wav;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if ((a == "--alsa" || a == "--wav") && i + 1 < args.size())
            (a == "--alsa" ? alsa : wav) = args[++i];
        else if (song.empty() && !a.starts_with("--"))
            song = a;
        else
            return usage("play");
    }
    if (song.empty())
        return usage("play");
    host::SeqHost host;
    std::string error;
    if (!host::loadMidiFile(host, song, &error)) {
        std::fprintf(stderr, "lyra: %s\n", error.c_str());
        return 1;
    }
    const INT64 endMs = host.song().tempoMap().ticksToMilliseconds(host.song().endTick()) + 1500;
    if (!wav.empty()) {
        // Rendering runs on the manual clock, as fast as it goes.
        std::shared_ptr<host::SynthOutput> synth =
            host::SynthOutput::create({host::SynthOutput::kDefaultSoundFont, false, &host.transport().clock()}, &error);
        if (!synth) {
            std::fprintf(stderr, "lyra: %s\n", error.c_str());
            return 1;
        }
        host.playerObject().addOutput(synth);
        host.transport().setState(1);
        host.transport().advance(endMs);
        host.transport().setState(0);
        synth->renderToNow();
        if (!synth->writeWav(wav, &error)) {
            std::fprintf(stderr, "lyra: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    // Out of the box the synthesizer sounds; no sound device means no sound.
    if (auto synth = host::SynthOutput::create({}, &error))
        host.playerObject().addOutput(std::move(synth));
    if (!alsa.empty()) {
        if (auto out = host::AlsaOutput::open(alsa, &error))
            host.playerObject().addOutput(std::move(out));
        else
            std::fprintf(stderr, "lyra: %s\n", error.c_str());
    }
    host.transport().useRealTime();
    host.transport().setState(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(endMs));
    host.transport().setState(0);
    return 0;
}

} // namespace lyra::app
