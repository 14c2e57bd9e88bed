#include "apps/lyra/LyraCommands.h"

#include <cstdio>
#include <string>

#include "apps/lyra/DemoSong.h"
#include "host/SeqHost.h"
#include "host/midi/MidiFile.h"
#include "host/midi/SongDump.h"

namespace lyra::app {

namespace {

constexpr Command kCommands[] = {
    {"dump", "lyra dump SONG.mid          print the song as an event list", dumpCommand},
    {"convert", "lyra convert IN.mid OUT.mid  read a song and write it as a format 1 file", convertCommand},
    {"demo", "lyra demo OUT.mid            write the demonstration song", demoCommand},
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

} // namespace lyra::app
