// lyra-palettes IN.mid OUT.mid [--wav OUT.wav]: both palettes' logic on a song,
// as a scripted session; the result saved as a MIDI file and, when asked,
// rendered through the host's synthesizer.

#include <cstdio>
#include <string>
#include <string_view>

#include "apps/lyra-palettes/PalettesSession.h"
#include "host/SeqHost.h"
#include "host/midi/MidiFile.h"
#include "host/player/HostPlayer.h"
#include "host/player/SynthOutput.h"
#include "host/transport/Transport.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: lyra-palettes IN.mid OUT.mid [--wav OUT.wav]\n");
    return 2;
}

int failed(const std::string& message) {
    std::fprintf(stderr, "lyra-palettes: %s\n", message.c_str());
    return 1;
}

// Plays the whole song from its start (the session left the song position
// elsewhere) on the manual clock into the synthesizer.
bool renderWav(lyra::host::SeqHost& host, const std::string& path, std::string* error) {
    using lyra::host::SynthOutput;
    std::shared_ptr<SynthOutput> synth =
        SynthOutput::create({SynthOutput::kDefaultSoundFont, false, &host.transport().clock()}, error);
    if (!synth)
        return false;
    host.playerObject().addOutput(synth);
    if (host.setSongPosition(0) != S_OK) {
        *error = "the host refused to move to the song's start";
        return false;
    }
    const INT64 endMs = host.song().tempoMap().ticksToMilliseconds(host.song().endTick()) + 1500;
    host.transport().setState(1);
    host.transport().advance(endMs);
    host.transport().setState(0);
    synth->renderToNow();
    return synth->writeWav(path, error);
}

} // namespace

int main(int argc, char** argv) {
    std::string in, out, wav;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--wav" && i + 1 < argc)
            wav = argv[++i];
        else if (a.starts_with("--"))
            return usage();
        else if (in.empty())
            in = a;
        else if (out.empty())
            out = a;
        else
            return usage();
    }
    if (out.empty())
        return usage();

    lyra::host::SeqHost host;
    std::string error;
    if (!lyra::host::loadMidiFile(host, in, &error))
        return failed(error);
    lyra::palettes::SessionOptions options;
    options.moduleFolder = lyra::palettes::moduleFolder();
    lyra::palettes::SessionReport report;
    const bool done = lyra::palettes::runSession(host, options, &report, &error);
    for (const std::string& line : report.lines)
        std::printf("%s\n", line.c_str());
    if (!done)
        return failed(error);
    if (!lyra::host::saveMidiFile(host.song(), out, &error))
        return failed(error);
    std::printf("saved: %s (%zu undo steps)\n", out.c_str(), host.undoDepth());
    if (!wav.empty()) {
        if (!renderWav(host, wav, &error))
            return failed(error);
        std::printf("rendered: %s\n", wav.c_str());
    }
    return 0;
}
