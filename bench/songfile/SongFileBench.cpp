// Figures for the song file, the streamed dump and the streamed WAV render.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>

#include "host/SeqHost.h"
#include "host/midi/SongDump.h"
#include "host/player/HostPlayer.h"
#include "host/player/SynthOutput.h"
#include "host/songfile/SongFile.h"
#include "host/transport/Transport.h"

namespace {

using namespace lyra::host;

// Four tracks of notes with bends and controllers between them.
void fill(SeqHost& host, int perTrack) {
    // Each track gets perTrack notes that start 30 ticks apart, on keys cycling from 40 to 79, and
    // a bend 5 ticks after the start of every fourth note. The bends run from the centre, 8192, up
    // to 12032, because i % 64 takes the values 0, 4, ... 60 here.
    for (int t = 0; t < 4; ++t) {
        const DWORD track = host.addTrack({SEQKIND_MIDI, u"T", BYTE(t), 0});
        const DWORD block = host.addBlock(track, {SEQKIND_MIDI, 0, 0, u""});
        for (int i = 0; i < perTrack; ++i) {
            host.addEvent(track, block, EventDesc::note(INT64{i} * 30, BYTE(40 + i % 40), 90, 25, BYTE(t)));
            if (i % 4 == 0)
                host.addEvent(track, block, EventDesc::pitchBend(INT64{i} * 30 + 5, 8192 + (i % 64) * 64, BYTE(t)));
        }
    }
}

// Built on the first call and shared by the save, open and dump benchmarks, which fetch it before
// their loops and just read it. The count is 4 tracks of 200,000 notes and 50,000 bends, 1,000,000
// in all. fill returns nothing, so the comma expression supplies the value for the static.
SeqHost& millionEvents() {
    static SeqHost host;
    static const bool filled = (fill(host, 200'000), true);
    (void)filled;
    return host;
}

// The names carry no process id, so two runs at the same time would use the same files. Within one
// run each benchmark has its own name.
std::string scratchFile(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("bench-songfile-") + name)).string();
}

void BM_SaveSongFileMillionEvents(benchmark::State& state) {
    SeqHost& host = millionEvents();
    const std::string path = scratchFile("save.lyra");
    std::string error;
    for (auto _ : state)
        if (!saveSongFile(host.song(), std::span<const DocumentState>{}, path, &error))
            state.SkipWithError(error.c_str());
    // The size has to be read before the file is removed below. Each pass saves to the same path,
    // so this is the size of one save, and the rate multiplies it by the number of passes.
    const auto bytes = std::filesystem::file_size(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["events"] = static_cast<double>(host.song().eventCount());
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveSongFileMillionEvents)->Unit(benchmark::kMillisecond);

void BM_OpenSongFileMillionEvents(benchmark::State& state) {
    const std::string path = scratchFile("open.lyra");
    std::string error;
    if (!saveSongFile(millionEvents().song(), std::span<const DocumentState>{}, path, &error))
        state.SkipWithError(error.c_str());
    // One host takes all the passes, so from the second pass on the file is opened into a host
    // that already holds the song.
    SeqHost host;
    for (auto _ : state)
        if (!openSongFile(host, path, nullptr, &error))
            state.SkipWithError(error.c_str());
    const auto bytes = std::filesystem::file_size(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenSongFileMillionEvents)->Unit(benchmark::kMillisecond);

// An output that counts what it is given, as a pipe would take it.
class CountingBuffer : public std::streambuf {
public:
    std::size_t bytes = 0;

protected:
    // Returning n reports all characters as taken; a smaller number would put the stream into a
    // failed state and end the output early.
    std::streamsize xsputn(const char*, std::streamsize n) override {
        bytes += static_cast<std::size_t>(n);
        return n;
    }
    // The buffer has no put area, so characters written singly arrive here and are counted one by
    // one.
    int_type overflow(int_type c) override {
        ++bytes;
        return c;
    }
};

void BM_DumpStreamedMillionEvents(benchmark::State& state) {
    SeqHost& host = millionEvents();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new counter for each pass keeps bytes at the size of one dump and not a running total.
        CountingBuffer counter;
        std::ostream out(&counter);
        writeSongDump(host.song(), out);
        bytes = counter.bytes;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["text_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_DumpStreamedMillionEvents)->Unit(benchmark::kMillisecond);

// The counterpart of the streamed dump: the whole text is held in one string, and building and
// freeing it are both part of the time.
void BM_DumpBuiltWholeMillionEvents(benchmark::State& state) {
    SeqHost& host = millionEvents();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = dumpSong(host.song());
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["text_MB_held"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_DumpBuiltWholeMillionEvents)->Unit(benchmark::kMillisecond);

// One minute of four tracks rendered to a WAV file on the manual clock.
void BM_RenderMinuteToWav(benchmark::State& state) {
    SeqHost host;
    // 1,920 notes x 30 ticks are 57,600 ticks, or 120 quarters, and two quarters pass each second.
    fill(host, 1'920); // 30 ticks apart at 480 a quarter and 120 a minute: 60 s
    const std::string path = scratchFile("render.wav");
    for (auto _ : state) {
        std::string error;
        // The synth is given the address of the host's clock, so the host is declared outside the
        // loop and outlives each synth.
        std::shared_ptr<SynthOutput> synth =
            SynthOutput::create({SynthOutput::kDefaultSoundFont, false, &host.transport().clock()}, &error);
        if (!synth || !synth->streamToWav(path, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        // The pass before left the transport at the end of the minute, so it is set back to the
        // start. The output is added before the transport runs, so that it is present from the
        // first note.
        host.transport().setPosition(0);
        host.playerObject().addOutput(synth);
        host.transport().setState(1);
        // Moves the clock on by 60,000 ms in one call, so the pass takes as long as the computing
        // does and not a real minute.
        host.transport().advance(60'000);
        host.transport().setState(0);
        // The audio up to the stopped clock is rendered while the synth is still an output;
        // finishWav comes last, when nothing more is to be written.
        synth->renderToNow();
        host.playerObject().removeOutput(synth.get());
        if (!synth->finishWav(&error))
            state.SkipWithError(error.c_str());
    }
    state.counters["audio_s"] = 60;
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
}
// The number of passes is fixed at three because each one renders a full minute of audio.
BENCHMARK(BM_RenderMinuteToWav)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
