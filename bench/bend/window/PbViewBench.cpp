// The curve view over a block of 10,000 notes and 10,000 pitch bends, with
// the selected note in its middle: one step of a marker drag (the mouse
// moved, the marker lines erased and drawn again), one change of the
// vertical offset (all four layers erased and drawn again) and a whole
// redraw of the curve area. Input goes through the real queues.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bend/SlurlineIds.h"
#include "bend/doc/CStrumlineDoc.h"
#include "bend/window/CPbVw.h"
#include "host/SeqHost.h"
#include "host/transport/Transport.h"
#include "platform/afx/frame/CCreateContext.h"
#include "platform/afx/frame/CFrameWnd.h"
#include "platform/win32/Windows.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

AFX_MODULE_STATE* BenchModuleState();

namespace {

using lyra::host::EventDesc;

constexpr int kNotes = 10000;

// Handles messages until the queue is empty. The limit keeps a window that goes on posting
// messages from holding the benchmark forever.
void pump() {
    MSG msg;
    for (int i = 0; i < 100000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        // As in a class library's message loop, windows may take a message before it is
        // translated; one that was taken must not be dispatched again.
        if (CWnd::WalkPreTranslateTree(nullptr, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// The view in a frame of its own, on the large block.
struct Fixture {
    lyra::host::SeqHost host{960};
    slurline::CStrumlineDoc* doc = nullptr;
    ISeqPlugin* plugin = nullptr;
    CFrameWnd* frame = nullptr;
    slurline::CPbVw* view = nullptr;

    Fixture() {
        BenchModuleState();
        // The clock is set to manual before any window exists, so time moves only when the
        // benchmark advances it.
        lyra::setManualClock(true);
        lyra::Desktop::instance().setSize(800, 600);
        host.transport().useManualClock();
        const DWORD track = host.addTrack({});
        const DWORD block = host.addBlock(track, {SEQKIND_MIDI, 0, 96 * kNotes + 960, u""});
        for (int i = 0; i < kNotes; ++i) {
            EventDesc n = EventDesc::note(96 * i, static_cast<BYTE>(40 + i % 48), 100, 90);
            // Note 5000 of 10,000, at tick 480000. Each bend lies 48 ticks after its note's start,
            // halfway to the next note.
            n.selected = i == kNotes / 2;
            host.addEvent(track, block, n);
            host.addEvent(track, block, EventDesc::pitchBend(96 * i + 48, (i * 997) % 16384));
        }
        doc = new slurline::CStrumlineDoc;
        // Keeps the document from being deleted along with its last view; the destructor releases
        // it instead.
        doc->m_bAutoDelete = FALSE;
        plugin = static_cast<ISeqPlugin*>(doc->GetInterface(&IID_ISeqPlugin));
        host.connect(plugin);
        // Holds to the end of the constructor, so the windows are created under the plug-in's
        // module state.
        AFX_MANAGE_STATE(BenchModuleState());
        frame = new CFrameWnd;
        CCreateContext context;
        // The frame creates the view itself from this class and attaches it to the document.
        context.m_pNewViewClass = RUNTIME_CLASS(slurline::CPbVw);
        context.m_pCurrentDoc = doc;
        frame->Create(nullptr, "Slurline", WS_OVERLAPPEDWINDOW, CRect(20, 20, 640, 460), nullptr, nullptr, 0, &context);
        frame->InitialUpdateFrame(doc, TRUE);
        // Lets the first painting and other start-up messages run now, outside the measurements.
        pump();
        view = static_cast<slurline::CPbVw*>(frame->GetActiveView());
    }
    ~Fixture() {
        // The window goes first, while the document its view shows still exists; the host is
        // disconnected before the last release.
        frame->DestroyWindow();
        pump();
        host.disconnect(plugin);
        doc->InternalRelease();
    }
    // Points are given within the curve control, but mouse input is injected in screen
    // coordinates.
    POINT areaPoint(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(GetDlgItem(view->m_hWnd, slurline::IDC_PB_CURVE), &p);
        return p;
    }
};

// Made in main and gone before the window system's thread state goes.
Fixture* g_fixture = nullptr;

Fixture& fixture() { return *g_fixture; }

void BM_MarkerDragStep(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.view) {
        state.SkipWithError("the view did not open");
        return;
    }
    lyra::injectMouseMove(f.areaPoint(150, 100));
    // The button goes down before the timing starts and stays down, so each iteration is one step
    // of the same drag.
    lyra::injectMouseButton(lyra::MouseButton::Left, true);
    pump();
    int x = 150;
    for (auto _ : state) {
        // Alternates between two places, so every step really moves the mouse and the drag stays
        // within the area.
        x = x == 150 ? 160 : 150;
        lyra::injectMouseMove(f.areaPoint(x, 100));
        pump();
    }
    // Ends the drag, so the next benchmark does not begin with the button held.
    lyra::injectMouseButton(lyra::MouseButton::Left, false);
    pump();
    lyra::advanceClock(1000);
}
BENCHMARK(BM_MarkerDragStep)->Unit(benchmark::kMicrosecond);

void BM_ValueChangeRedrawsTheLayers(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.view) {
        state.SkipWithError("the view did not open");
        return;
    }
    const HWND slider = GetDlgItem(f.view->m_hWnd, slurline::IDC_PB_VOFFSET_SLIDER);
    // Injected keys go to the window with the focus, so the slider needs it first.
    SetFocus(slider);
    bool up = true;
    for (auto _ : state) {
        lyra::injectKeyPress(up ? VK_UP : VK_DOWN);
        // Up and down by turns keep the value from running to the end of its range, where a key
        // would change nothing.
        up = !up;
        pump();
    }
}
BENCHMARK(BM_ValueChangeRedrawsTheLayers)->Unit(benchmark::kMicrosecond);

void BM_WholeCurveAreaRedraw(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.view) {
        state.SkipWithError("the view did not open");
        return;
    }
    // This benchmark calls the view directly instead of through messages, so it sets the module
    // state itself.
    AFX_MANAGE_STATE(BenchModuleState());
    for (auto _ : state)
        f.view->CurveWindow().RedrawWhole();
}
BENCHMARK(BM_WholeCurveAreaRedraw)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Built once for all the benchmarks, and only after the arguments are accepted, as filling the
    // song takes time.
    g_fixture = new Fixture;
    benchmark::RunSpecifiedBenchmarks();
    delete g_fixture;
    benchmark::Shutdown();
    return 0;
}
