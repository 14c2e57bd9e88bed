// Figures for the host's song model and its MIDI files, at four sizes each:
// import (and the plain tokenizer of the same bytes, the limit), export, the
// GetFirst/GetNext walk (and a plain walk of the same records), random
// insertion, inserts after the handle counter went far beyond the song, and
// the memory an event takes. Memory is what the allocator holds in use, its
// mmap'ed blocks included, so the figure does not depend on what ran before.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <random>
#include <vector>

#include "bench/host/MidiFiles.h"
#include "host/SeqHost.h"
#include "host/midi/MidiExport.h"
#include "host/midi/MidiImport.h"

namespace {

using namespace lyra::host;

std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

const std::vector<BYTE>& file(std::size_t which) {
    static std::vector<BYTE> files[std::size(lyra::bench::kFileSizes)];
    if (files[which].empty())
        files[which] = lyra::bench::generateMidiFile(lyra::bench::kFileSizes[which].bytes);
    return files[which];
}

void BM_Import(benchmark::State& state) {
    const std::vector<BYTE>& bytes = file(static_cast<std::size_t>(state.range(0)));
    std::size_t events = 0;
    double perEvent = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        MidiImportResult r = importMidi(bytes);
        if (!r.song) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        events = r.song->eventCount();
        perEvent = static_cast<double>(heapInUse() - before) / static_cast<double>(events);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * events));
    state.counters["events"] = static_cast<double>(events);
    state.counters["bytes_per_event"] = perEvent;
}
BENCHMARK(BM_Import)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_Tokenize(benchmark::State& state) {
    const std::vector<BYTE>& bytes = file(static_cast<std::size_t>(state.range(0)));
    std::size_t events = 0;
    for (auto _ : state) {
        events = lyra::bench::tokenizeMidi(bytes);
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * events));
}
BENCHMARK(BM_Tokenize)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state) {
    const std::vector<BYTE>& bytes = file(static_cast<std::size_t>(state.range(0)));
    MidiImportResult r = importMidi(bytes);
    std::size_t written = 0;
    for (auto _ : state) {
        const std::vector<BYTE> out = exportMidi(*r.song);
        written = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * r.song->eventCount()));
}
BENCHMARK(BM_Export)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A host whose song has one block of n events (notes, controllers and bends
// in turn), built directly rather than through n edits.
struct BigSong {
    SeqHost host;
    DWORD track = 0, block = 0;
    explicit BigSong(std::size_t n) {
        std::unique_ptr<Song> song = host.songBuilder(480);
        auto t = std::make_unique<Track>(song->newHandle(), TrackProps{SEQKIND_MIDI, u"Big", 0, 0});
        auto b = song->makeBlock(song->newHandle(), BlockProps{SEQKIND_MIDI, 0, static_cast<INT64>(n) * 20, u""});
        for (std::size_t i = 0; i < n; ++i) {
            const INT64 time = static_cast<INT64>(i) * 20;
            EventDesc e = i % 3 == 0   ? EventDesc::note(time, BYTE(36 + i % 60), 100, 50)
                          : i % 3 == 1 ? EventDesc::control(time, 11, BYTE(i & 0x7F))
                                       : EventDesc::pitchBend(time, static_cast<int>(i % 16384));
            b->events.insert({EventKey{time, song->newHandle()}, e.toEvent()});
        }
        track = t->handle;
        block = b->handle;
        t->blocks.push_back(std::move(b));
        song->insertTrack(song->tracks().size(), std::move(t));
        host.replaceSong(std::move(song));
    }
};

void BM_Walk(benchmark::State& state) {
    BigSong s(static_cast<std::size_t>(state.range(0)));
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
    state.counters["ns_per_event"] = benchmark::Counter(static_cast<double>(state.iterations() * visited),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Walk)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

// The same records walked in place, and copied into one plain array: what a
// walk costs without the host's interface.
void BM_StoreWalk(benchmark::State& state) {
    BigSong s(static_cast<std::size_t>(state.range(0)));
    const EventStore& events = s.host.song().block(s.block)->events;
    std::vector<std::pair<EventKey, Event>> flat;
    const bool plain = state.range(1) != 0;
    if (plain)
        for (const auto& [k, e] : events)
            flat.emplace_back(k, e.clone());
    for (auto _ : state) {
        UINT64 sum = 0;
        if (plain)
            for (const auto& [k, e] : flat)
                sum += e.kind + k.handle;
        else
            for (const auto& [k, e] : events)
                sum += e.kind + k.handle;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * events.size()));
    state.counters["ns_per_event"] = benchmark::Counter(static_cast<double>(state.iterations() * events.size()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StoreWalk)->ArgNames({"events", "plain_array"})->Args({1'000'000, 0})->Args({1'000'000, 1});

void insertAtRandom(ISeqSong* song, DWORD track, DWORD block, int count, std::mt19937& rng, INT64 range) {
    for (int i = 0; i < count; ++i) {
        SEQEVENT r{};
        r.kind = SEQEV_CONTROL;
        r.unit = SEQUNIT_TICKS;
        r.time = static_cast<INT64>(rng() % static_cast<UINT64>(range));
        r.u44.bytes = {7, 100, 0};
        SEQKEY k{track, block, 0};
        song->InsertEvent(&k, 3, &r);
    }
}

// n events inserted at random times into one empty block, in one edit group.
void BM_InsertRandom(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<SeqHost>();
        const DWORD t = host->addTrack({});
        const DWORD b = host->addBlock(t, {SEQKIND_MIDI, 0, 1 << 24, u""});
        lyra::ComPtr<IUnknown> c = host->newConnection();
        auto song = c.query<ISeqSong>();
        std::mt19937 rng(1);
        song->Lock(1, u"insert");
        state.ResumeTiming();
        insertAtRandom(song.get(), t, b, n, rng, 1 << 24);
        state.PauseTiming();
        song->Unlock(1);
        song.reset();
        c.reset();
        host.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InsertRandom)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// 1,000 inserts into a block of n events, fresh, or after 3 n moves gave
// events new handles (the counter went round any table of the song's size
// three times); each batch is undone again.
void BM_InsertAfterEditing(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    BigSong s(n);
    std::mt19937 rng(7);
    if (state.range(1)) {
        std::vector<DWORD> live;
        for (const auto& [k, e] : s.host.song().block(s.block)->events)
            live.push_back(k.handle);
        for (std::size_t i = 0; i < 3 * n; ++i) {
            const std::size_t at = rng() % live.size();
            SEQKEY key{s.track, s.block, live[at]};
            s.host.moveEvent(key, s.track, s.block, static_cast<INT64>(rng() % (n * 20)));
            live[at] = key.event;
        }
    }
    lyra::ComPtr<IUnknown> c = s.host.newConnection();
    auto song = c.query<ISeqSong>();
    for (auto _ : state) {
        song->Lock(1, u"insert");
        insertAtRandom(song.get(), s.track, s.block, 1000, rng, static_cast<INT64>(n) * 20);
        song->Unlock(1);
        state.PauseTiming();
        s.host.undo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["us_per_insert"] = benchmark::Counter(static_cast<double>(state.iterations() * 1000) / 1e6,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InsertAfterEditing)
    ->ArgNames({"events", "edited"})
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// What a song of n events (notes, controllers, bends) holds: the stores, the
// index, the tracks and blocks.
void BM_Memory(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    double perEvent = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        auto song = std::make_unique<BigSong>(n);
        perEvent = static_cast<double>(heapInUse() - before) / static_cast<double>(n);
        song.reset();
    }
    state.counters["bytes_per_event"] = perEvent;
}
BENCHMARK(BM_Memory)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
