// Figures for the host's song model and its MIDI import.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "host/SeqHost.h"
#include "host/midi/MidiExport.h"
#include "host/midi/MidiImport.h"
#include "platform/com/TaskMemory.h"

namespace {

using namespace lyra::host;

constexpr DWORD kWalkEvents = 1'000'000;

// A host with one block of n notes, built without undo history.
struct BigSong {
    SeqHost host;
    DWORD track = 0, block = 0;
    explicit BigSong(DWORD n) {
        track = host.addTrack({SEQKIND_MIDI, u"Big", 0, 0});
        block = host.addBlock(track, {SEQKIND_MIDI, 0, INT64{n} * 60, u""});
        for (DWORD i = 0; i < n; ++i)
            host.addEvent(track, block, EventDesc::note(INT64{i} * 60, BYTE(36 + i % 60), 100, 50));
    }
};

BigSong& walkSong() {
    static BigSong song(kWalkEvents);
    return song;
}

void BM_WalkMillionEvents(benchmark::State& state) {
    BigSong& s = walkSong();
    lyra::ComPtr<IUnknown> c = s.host.newConnection();
    auto song = c.query<ISeqSong>();
    std::size_t visited = 0;
    for (auto _ : state) {
        SEQKEY key{s.track, s.block, 0};
        SEQEVENT ev{};
        DWORD cursor = 0;
        HRESULT hr = song->GetFirst(&key, 3, &ev, &cursor, SEQMASK_EVENTS_ALL);
        visited = 0;
        while (SUCCEEDED(hr) && key.event) {
            ++visited;
            if (!cursor)
                break;
            hr = song->GetNext(&key, 3, &ev, &cursor, SEQMASK_EVENTS_ALL);
        }
        benchmark::DoNotOptimize(ev);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * visited));
    state.counters["events"] = static_cast<double>(visited);
    state.counters["ns_per_event"] = benchmark::Counter(static_cast<double>(state.iterations() * visited),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WalkMillionEvents)->Unit(benchmark::kMillisecond);

void BM_InsertRandom100k(benchmark::State& state) {
    constexpr int kInserts = 100'000;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<SeqHost>();
        const DWORD t = host->addTrack({});
        const DWORD b = host->addBlock(t, {SEQKIND_MIDI, 0, 1 << 20, u""});
        lyra::ComPtr<IUnknown> c = host->newConnection();
        auto song = c.query<ISeqSong>();
        std::mt19937 rng(1);
        song->Lock(1, u"insert");
        state.ResumeTiming();
        for (int i = 0; i < kInserts; ++i) {
            SEQEVENT r{};
            r.kind = SEQEV_CONTROL;
            r.unit = SEQUNIT_TICKS;
            r.time = rng() % (1 << 20);
            r.u44.bytes = {7, 100, 0};
            SEQKEY k{t, b, 0};
            song->InsertEvent(&k, 3, &r);
        }
        state.PauseTiming();
        song->Unlock(1);
        song.reset();
        c.reset();
        host.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}
BENCHMARK(BM_InsertRandom100k)->Unit(benchmark::kMillisecond);

// About 10 MB of MIDI: four tracks of notes with controllers and bends.
const std::vector<BYTE>& bigFile() {
    static const std::vector<BYTE> bytes = [] {
        SeqHost host;
        for (int t = 0; t < 4; ++t) {
            const DWORD track = host.addTrack({SEQKIND_MIDI, u"T", BYTE(t), 0});
            const DWORD block = host.addBlock(track, {SEQKIND_MIDI, 0, 0, u""});
            for (int i = 0; i < 300'000; ++i) {
                host.addEvent(track, block, EventDesc::note(INT64{i} * 30, BYTE(40 + i % 40), 90, 25));
                if (i % 4 == 0)
                    host.addEvent(track, block, EventDesc::pitchBend(INT64{i} * 30 + 5, 8192 + (i % 64) * 64));
                if (i % 16 == 0)
                    host.addEvent(track, block, EventDesc::control(INT64{i} * 30 + 7, 11, BYTE(i % 128)));
            }
        }
        return exportMidi(host.song());
    }();
    return bytes;
}

void BM_Import10MB(benchmark::State& state) {
    const std::vector<BYTE>& bytes = bigFile();
    std::size_t events = 0;
    for (auto _ : state) {
        MidiImportResult r = importMidi(bytes);
        events = r.song ? r.song->eventCount() : 0;
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_Import10MB)->Unit(benchmark::kMillisecond);

// mido parsing the same file, for comparison (one run: it is slow).
void BM_MidoParse10MB(benchmark::State& state) {
    const std::vector<BYTE>& bytes = bigFile();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("lyra-bench-" + std::to_string(::getpid()) + ".mid")).string();
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    const std::string cmd = "/usr/bin/python3 -c \"import mido,sys; mido.MidiFile(sys.argv[1])\" '" + path + "'";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int rc = std::system(cmd.c_str());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (rc != 0)
            state.SkipWithError("mido failed");
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MidoParse10MB)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The memory a song of a million events takes, index and tree included.
void BM_MemoryMillionEvents(benchmark::State& state) {
    double perEvent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const std::size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        auto song = std::make_unique<BigSong>(kWalkEvents);
        state.PauseTiming();
        song->host.clearHistory();
        const std::size_t after = mallinfo2().uordblks;
        perEvent = static_cast<double>(after - before) / kWalkEvents;
        song.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_event"] = perEvent;
}
BENCHMARK(BM_MemoryMillionEvents)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
