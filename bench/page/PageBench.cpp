// The chord page as the host shows it, loaded from its library: activating
// it and painting it once on the screen (the frame, the menu bar, the view
// and its controls, composed), and opening Edit from the keyboard (the copy
// of the popup, the page's update with Undo's name and the key texts, the
// drop-down measured, placed, painted and composed). What undoes each step
// (Deactivate, Escape) runs outside the timing.
#include <benchmark/benchmark.h>

#include "platform/win32/display/Desktop.h"
#include "support/PageHost.h"

namespace {

using lyra::test::PageHost;
using lyra::test::Palette;

void BM_ActivateAndPaintTheChordPage(benchmark::State& state) {
    PageHost host(Palette::Chord);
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
BENCHMARK(BM_ActivateAndPaintTheChordPage)->Unit(benchmark::kMillisecond);

void BM_OpenTheEditMenu(benchmark::State& state) {
    PageHost host(Palette::Chord);
    if (host.open() != S_OK) {
        state.SkipWithError("the page did not open");
        return;
    }
    host.song().beginEdit(u"Add Track");
    host.song().addTrack({});
    host.song().endEdit(true);
    for (auto _ : state) {
        host.press('E', {VK_MENU});
        lyra::Desktop::instance().compose();
        state.PauseTiming();
        if (host.popups().empty())
            state.SkipWithError("Edit did not open");
        host.press(VK_ESCAPE);
        host.press(VK_ESCAPE);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheEditMenu)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
