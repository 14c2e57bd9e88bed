// Reading a curve file of 100,000 events, and Insert and Connect on a note in
// a block of 100,000 events. Insert and Connect are each followed by the
// host's undo, so every iteration meets the same song; the figures include
// the undo.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "bend/apply/CurveApplier.h"
#include "bend/curve/CSmfReader.h"
#include "bend/doc/CStrumlineDoc.h"
#include "host/SeqHost.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using lyra::host::EventDesc;

// Appends the lowest bytes of v with the highest first, as MIDI files store numbers: 480 in four
// bytes is 00 00 01 E0.
void putBig(Bytes& b, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A rising and falling bend every 12 file ticks, in running status.
Bytes curveFile(int events) {
    // The first event carries the status byte 0xE0 and a centred bend (0x00, 0x40 is 8192). The
    // events after it leave the status out.
    Bytes track = {0x00, 0xE0, 0x00, 0x40};
    for (int i = 1; i < events; ++i) {
        // A bend has 14 bits, sent as the low seven and then the high seven. For i = 500 the value
        // is 18500 % 16384 = 2116, written as 68 and 16.
        const int value = (i * 37) % 16384;
        track.insert(track.end(),
                     {0x0C, static_cast<std::uint8_t>(value & 0x7F), static_cast<std::uint8_t>(value >> 7)});
    }
    // A format 0 header with one track and 480 ticks to the beat. The track's length follows,
    // which is why the track is built first.
    Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    putBig(file, static_cast<std::uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

void BM_ReadCurveFile(benchmark::State& state) {
    const Bytes file = curveFile(100000);
    const auto path = std::filesystem::path(LYRA_BINARY_DIR) / "bench-curve.mid";
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // before the first read.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    for (auto _ : state) {
        slurline::CPosList1 list;
        slurline::CSmfReader reader(960);
        // The count is checked so that a reading broken off early does not pass for a fast one.
        if (!reader.ReadFile(path.c_str(), &list) || list.GetCount() != 100000)
            state.SkipWithError("the curve did not read");
        benchmark::DoNotOptimize(list.GetTail());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadCurveFile)->Unit(benchmark::kMillisecond);

// A block of 100,000 events (notes with bends and controllers between them)
// with the selected note and the next one in its middle.
struct BigSong {
    BigSong() {
        track = host.addTrack({});
        block = host.addBlock(track, {SEQKIND_MIDI, 0, 100000 * 60, u""});
        // Two short of 100,000, as the selected note and its neighbour make up the number.
        for (int i = 0; i < 100000 - 2; ++i) {
            const INT64 t = static_cast<INT64>(i) * 60;
            if (i % 3 == 0)
                host.addEvent(track, block, EventDesc::note(t, static_cast<BYTE>(48 + i % 24), 90, 50));
            else if (i % 3 == 1)
                host.addEvent(track, block, EventDesc::pitchBend(t, (i * 13) % 16384));
            else
                host.addEvent(track, block, EventDesc::control(t, 7, static_cast<BYTE>(i % 128)));
        }
        // The grid has an event at 3000000, so the note starts 10 ticks later to have a time of
        // its own. It ends at 3000490, 10 ticks before the next note begins.
        EventDesc selected = EventDesc::note(3000000 + 10, 60, 100, 480);
        selected.selected = true;
        host.addEvent(track, block, selected);
        host.addEvent(track, block, EventDesc::note(3000000 + 500, 67, 100, 480));
        // Building the song must not be left in the history, so that undo() has only the measured
        // edit to take back.
        host.clearHistory();
        doc = new slurline::CStrumlineDoc;
        plugin = static_cast<ISeqPlugin*>(doc->GetInterface(&IID_ISeqPlugin));
        host.connect(plugin);
        applier = std::make_unique<slurline::CurveApplier>(*doc, curve, model);
        applier->ReadHostTime();
        CPos1* r = nullptr;
        // Eight points 60 ticks apart rise from 8192 to 15192; the ninth, at 540, returns to the
        // centre.
        for (int i = 0; i < 8; ++i) {
            curve.AddNew(&r);
            r->m_kind = SEQEV_PITCHBEND;
            r->SetBendValue(8192 + i * 1000);
            r->SetAllTimes(i * 60);
        }
        curve.AddNew(&r);
        r->m_kind = SEQEV_PITCHBEND;
        r->SetBendValue(8192);
        r->SetAllTimes(540);
        applier->FindSelectedNote();
    }
    ~BigSong() {
        // The applier was built on the document and the curve, so it goes before the document is
        // released.
        applier.reset();
        host.disconnect(plugin);
        doc->InternalRelease();
    }
    using CPos1 = slurline::CPos1;
    lyra::host::SeqHost host{480};
    DWORD track = 0, block = 0;
    slurline::CStrumlineDoc* doc = nullptr;
    ISeqPlugin* plugin = nullptr;
    // Members are built in this order, and model takes a reference to curve, so curve must stay
    // above it.
    slurline::CPosList1 curve;
    slurline::CurveModel model{curve};
    std::unique_ptr<slurline::CurveApplier> applier;
};

void BM_InsertInLargeBlock(benchmark::State& state) {
    BigSong song;
    // The note is taken once, outside the timing; the loop measures the insertion and its undo.
    song.applier->TakeNote(song.applier->Key());
    for (auto _ : state) {
        song.applier->InsertCurve(FALSE);
        // Without a successful undo the block would change from one iteration to the next, and the
        // figures with it.
        if (song.host.undo() != S_OK)
            state.SkipWithError("nothing was inserted");
    }
}
BENCHMARK(BM_InsertInLargeBlock)->Unit(benchmark::kMillisecond);

void BM_ConnectInLargeBlock(benchmark::State& state) {
    BigSong song;
    song.applier->SetConnectMode(TRUE);
    for (auto _ : state) {
        song.applier->ConnectNotes(FALSE);
        if (song.host.undo() != S_OK)
            state.SkipWithError("nothing was connected");
    }
}
BENCHMARK(BM_ConnectInLargeBlock)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
