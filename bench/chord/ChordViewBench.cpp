// The chord view's costs as a user meets them, from injected input to the
// composed screen: a root button clicked until the fretboard shows the new
// voicing, key 8 until its notes are in the song and the view repainted,
// and a whole repaint of the view.

#include <benchmark/benchmark.h>

#include "chord/StrumlineIds.h"
#include "chord/doc/CStrumlineDoc.h"
#include "chord/resources/ChordWindowResources.h"
#include "chord/resources/StrumlineResources.h"
#include "chord/window/CVgtVw.h"
#include "chord/window/ChordViewFrame.h"
#include "host/SeqHost.h"
#include "platform/afx/frame/CCreateContext.h"
#include "platform/afx/frame/CFrameWnd.h"
#include "platform/win32/Windows.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace strumline::bench {

namespace {

// The same value must be used to register the resources, to load them and to unregister them.
const HMODULE kModule = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x5A71));

// Holds the view and also answers its questions through ChordViewFrame. The answers are fixed,
// apart from track and block, which the session fills in before the window is created.
class BenchFrame : public CFrameWnd, public ChordViewFrame {
public:
    class Palette : public NotePalettePort {
    public:
        // Hands out the default palette on every read, and writes are dropped, so no run can
        // change the colours of the next.
        void ReadValues(NOTEPALETTE* out) override { *out = kDefaultNotePalette; }
        void WriteValues(const NOTEPALETTE&) override {}
        void SelectDynamic(BYTE) override {}
    };
    DWORD SelectedTrack() const override { return track; }
    DWORD SelectedBlock() const override { return block; }
    NotePalettePort& NotePalette() override { return palette; }
    BOOL IsRecording() override { return FALSE; }
    void UpdateTrackAndBlockLists(const SEQNOTIFY&) override {}
    void ChordViewStarted() override {}
    // The base version deletes the frame object, but this one is a member of the session and must
    // not be deleted when its window goes.
    void PostNcDestroy() override {}

    DWORD track = 0;
    DWORD block = 0;
    Palette palette;
};

void pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Accelerator keys are matched in this walk. A message it takes is already handled, and
        // dispatching it as well would act on the key twice.
        if (CWnd::WalkPreTranslateTree(nullptr, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Composing after the queue is empty puts the finished screen, not just the view's own
    // painting, into the measured time.
    lyra::Desktop::instance().compose();
}

// A connected chord document with a guitar track, and the view in its frame.
class ChordViewSession {
public:
    ChordViewSession() {
        // Time now moves only when a benchmark advances it, so the speed of the machine does not
        // decide what counts as a double click.
        lyra::setManualClock(true);
        lyra::Desktop::instance().setSize(800, 600);
        lyra::registerResources(kModule, lyra::Language::English, StrumlineResources(lyra::Language::English));
        previous_ = AfxGetResourceHandle();
        AfxSetResourceHandle(kModule);
        doc_ = static_cast<CStrumlineDoc*>(CStrumlineDoc::CreateObject());
        doc_->ExternalQueryInterface(&InterfaceId<ISeqPlugin>::value, plugin_.putVoid());
        DWORD caps = 0;
        host.connect(plugin_.get(), &caps);
        lyra::host::TrackProps guitar;
        guitar.name = u"Guitar";
        frame.track = host.addTrack(guitar);
        lyra::host::BlockProps span;
        span.start = 0;
        span.end = 480 * 64;
        frame.block = host.addBlock(frame.track, span);

        // The frame creates the view itself while its own window is being created, and takes the
        // view's class and document from this context.
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CVgtVw);
        context.m_pCurrentDoc = doc_;
        RECT rect{0, 0, kChordViewSize.cx, kChordViewSize.cy};
        // Grows the wanted client size to a window size. Left and top can become negative here,
        // which is why the width is taken as right - left below.
        AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CLIENTEDGE);
        frame.Create(nullptr, "Strumline", WS_OVERLAPPEDWINDOW,
                     CRect(20, 20, 20 + rect.right - rect.left, 20 + rect.bottom - rect.top), nullptr, nullptr, 0,
                     &context);
        frame.m_hAccelTable = LoadAccelerators(kModule, MAKEINTRESOURCE(IDR_ACCEL_DEFAULT_KEYS));
        frame.InitialUpdateFrame(doc_, TRUE);
        pump();
        SetActiveWindow(frame.m_hWnd);
        pump();
        view = static_cast<CVgtVw*>(frame.GetActiveView());
    }
    // Takes things down in the reverse of their use: the window goes while the document still
    // lives, then the host lets go of the plug-in, and the document's own reference is released
    // last. The old resource handle is back in place before the resources are unregistered.
    ~ChordViewSession() {
        frame.DestroyWindow();
        pump();
        host.disconnect(plugin_.get());
        plugin_.reset();
        doc_->ExternalRelease();
        AfxSetResourceHandle(previous_);
        lyra::unregisterResources(kModule);
    }
    // A client rectangle starts at 0, 0, so half of right and bottom is the middle. The result is
    // in screen coordinates.
    POINT Centre(UINT id) const {
        HWND control = GetDlgItem(view->m_hWnd, static_cast<int>(id));
        RECT r{};
        GetClientRect(control, &r);
        POINT p{r.right / 2, r.bottom / 2};
        ClientToScreen(control, &p);
        return p;
    }

    lyra::host::SeqHost host;
    BenchFrame frame;
    CVgtVw* view = nullptr;

private:
    CStrumlineDoc* doc_ = nullptr;
    lyra::ComPtr<ISeqPlugin> plugin_;
    HINSTANCE previous_ = nullptr;
};

void BM_ClickRootToRepaintedFretboard(benchmark::State& state) {
    ChordViewSession session;
    const POINT roots[] = {session.Centre(IDC_FIRST_ROOT), session.Centre(IDC_FIRST_ROOT + 7)};
    int k = 0;
    for (auto _ : state) {
        lyra::advanceClock(1000); // never a double click
        // The lowest bit of k alternates the buttons: 0 takes the first, 1 the second, 2 the first
        // again. Each click thus asks for another root than the click before it.
        lyra::injectClick(roots[k++ & 1]);
        pump();
    }
    if (session.view->Model()->Root() > 7)
        state.SkipWithError("the clicks did not select the roots");
}
BENCHMARK(BM_ClickRootToRepaintedFretboard)->Unit(benchmark::kMicrosecond);

void BM_KeyEightToNotesEnteredAndRepainted(benchmark::State& state) {
    ChordViewSession session;
    for (auto _ : state) {
        lyra::injectKeyPress('8');
        pump();
        state.PauseTiming();
        session.host.undo(); // the song stays the size it was
        session.host.setSongPosition(0);
        // Handles what the undo and the move left in the queue while the timer is stopped, so the
        // next key is not charged for it.
        pump();
        state.ResumeTiming();
    }
    // The last undo leaves something to redo only if a key had entered something.
    if (session.host.redoDepth() == 0)
        state.SkipWithError("key 8 entered nothing");
}
BENCHMARK(BM_KeyEightToNotesEnteredAndRepainted)->Unit(benchmark::kMicrosecond);

void BM_RepaintTheWholeView(benchmark::State& state) {
    ChordViewSession session;
    for (auto _ : state) {
        // RDW_UPDATENOW paints before the call returns, so no message pump is needed here.
        session.view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        lyra::Desktop::instance().compose();
    }
}
BENCHMARK(BM_RepaintTheWholeView)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace strumline::bench

BENCHMARK_MAIN();
