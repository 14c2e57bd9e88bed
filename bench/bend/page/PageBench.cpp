// Activating the pitch-bend page over the demo song with a selected note and
// painting it once on the screen: the frame, the menu bar, the curve view set
// up (library lists, curve read, the note's block read) and composed.
// Deactivation, outside the timing, destroys the window again.
#include <benchmark/benchmark.h>

#include <string>

#include "host/midi/MidiFile.h"
#include "host/transport/Transport.h"
#include "platform/win32/display/Desktop.h"
#include "support/PageHost.h"

namespace {

using lyra::test::PageHost;
using lyra::test::Palette;

void BM_ActivateAndPaintThePage(benchmark::State& state) {
    PageHost host(Palette::Bend);
    std::string error;
    if (!host.loaded() || !lyra::host::loadMidiFile(host.song(), LYRA_SOURCE_DIR "/songs/demo.mid", &error)) {
        state.SkipWithError("the page or the song did not load");
        return;
    }
    host.song().transport().useManualClock();
    for (const auto& track : host.song().song().tracks())
        for (const auto& block : track->blocks)
            for (const auto& [key, e] : block->events)
                if (e.kind == SEQEV_NOTE && key.time == 14400 && e.data1 == 71)
                    host.song().selectOnly({track->handle, block->handle, key.handle});
    if (host.open() != S_OK) {
        state.SkipWithError("the page did not open");
        return;
    }
    host.deactivate();
    for (auto _ : state) {
        if (host.activate() != S_OK) {
            state.SkipWithError("activation failed");
            break;
        }
        lyra::Desktop::instance().compose();
        state.PauseTiming();
        host.deactivate();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ActivateAndPaintThePage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
