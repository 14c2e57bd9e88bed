/*
 * Times two operations on a live frame window with docked bars: laying it out after a size change,
 * and one step of a docking drag. makeFrame switches to a manual clock, fixes the desktop size,
 * registers the toolbar resources once and creates the frame, whose OnCreate builds and docks the
 * bars. Each benchmark then empties the message queue before its loop, so that messages from
 * creation are not timed, and destroys its frame and pumps again at the end.
 */
#include <benchmark/benchmark.h>

#include "platform/afx/bars/CDockContext.h"
#include "platform/afx/bars/CStatusBar.h"
#include "platform/afx/bars/CToolBar.h"
#include "platform/afx/frame/CFrameWnd.h"
#include "platform/win32/Windows.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/message/Clock.h"

namespace {

constexpr UINT kToolbar = 300;
constexpr UINT kCommands[] = {101, 102, 0, 103, 104, 105, 0, 106};
constexpr lyra::ToolbarResource kToolbars[] = {{kToolbar, 16, 15, kCommands}};
void paint(DWORD* pixels, int width, int height) {
    for (int i = 0; i < width * height; ++i)
        pixels[i] = (i % 7) ? 0xC0C0C0 : 0x202020;
}
// 96 pixels are six 16-pixel images side by side, one for each non-zero entry of kCommands; the
// zeros are separators and have no image.
constexpr lyra::BitmapResource kBitmaps[] = {{kToolbar, 96, 15, {}, {}, paint}};
const lyra::ResourceSet kResources{.toolbars = kToolbars, .bitmaps = kBitmaps};

// A frame with a toolbar at the top, one at the left and a status bar.
class BenchFrame : public CFrameWnd {
public:
    CToolBar top;
    CToolBar left;
    CStatusBar status;

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs) {
        // Returning -1 makes the window's creation fail, so Create returns FALSE and makeFrame
        // returns null.
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        static const UINT indicators[] = {ID_SEPARATOR};
        if (!top.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER) ||
            !top.LoadToolBar(kToolbar) ||
            !left.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_GRIPPER, CRect(2, 2, 2, 2),
                           AFX_IDW_TOOLBAR + 1) ||
            !left.LoadToolBar(kToolbar) || !status.Create(this) || !status.SetIndicators(indicators, 1))
            return -1;
        // The bars and the frame have to allow docking before DockControlBar is called.
        // EnableDocking also gives the bar its m_pDockContext, which BM_DragTrackingStep
        // dereferences.
        top.EnableDocking(CBRS_ALIGN_ANY);
        left.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&top);
        DockControlBar(&left, AFX_IDW_DOCKBAR_LEFT);
        return 0;
    }
};

BEGIN_MESSAGE_MAP(BenchFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

BenchFrame* makeFrame() {
    lyra::setManualClock(true);
    lyra::Desktop::instance().setSize(1024, 768);
    static const bool registered = [] {
        lyra::registerResources(GetModuleHandle(nullptr), lyra::Language::English, &kResources);
        return true;
    }();
    (void)registered;
    // On the heap because CFrameWnd deletes itself once its window is gone: callers end it with
    // DestroyWindow and must not delete it.
    auto* frame = new BenchFrame;
    if (!frame->Create(nullptr, "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 680, 520)))
        return nullptr;
    return frame;
}

void pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

// The frame's layout with three bars when its size changes (every bar and
// the view move).
void BM_RecalcLayoutThreeBars(benchmark::State& state) {
    BenchFrame* frame = makeFrame();
    if (!frame) {
        state.SkipWithError("no frame");
        return;
    }
    pump();
    bool wide = false;
    for (auto _ : state) {
        // The frame starts at 640 x 480, so the first pass goes to 700 x 520 and each later one
        // switches back or forth; no pass repeats the size before it.
        wide = !wide;
        // Resize without WM_SIZE's own layout, then lay out.
        frame->m_bInRecalcLayout = TRUE;
        frame->SetWindowPos(nullptr, 0, 0, wide ? 700 : 640, wide ? 520 : 480, SWP_NOMOVE | SWP_NOZORDER);
        frame->m_bInRecalcLayout = FALSE;
        frame->RecalcLayout();
    }
    frame->DestroyWindow();
    pump();
}
BENCHMARK(BM_RecalcLayoutThreeBars)->Unit(benchmark::kMicrosecond);

// One step of the docking drag: the outline follows the mouse, the dock
// bars are asked whether it docks, and the old outline is inverted away and
// the new one drawn over the desktop.
void BM_DragTrackingStep(benchmark::State& state) {
    BenchFrame* frame = makeFrame();
    if (!frame) {
        state.SkipWithError("no frame");
        return;
    }
    pump();
    // Sets by hand the state that the start of a drag would set, so that Move can be called
    // directly without the modal tracking loop.
    CDockContext& drag = *frame->top.m_pDockContext;
    CRect bar;
    frame->top.GetWindowRect(&bar);
    drag.m_pDockSite = frame;
    drag.m_dwDockStyle = CBRS_ALIGN_ANY;
    drag.m_dwStyle = frame->top.GetBarStyle();
    drag.m_rectDragHorz = bar;
    drag.m_rectDragVert = CRect(bar.TopLeft(), frame->top.CalcFixedLayout(FALSE, FALSE));
    drag.m_rectFrameDragHorz = drag.m_rectDragHorz;
    drag.m_rectFrameDragVert = drag.m_rectDragVert;
    drag.m_ptLast = bar.TopLeft();
    int step = 0;
    for (auto _ : state) {
        // The mouse offset grows by (3, 2) a pass up to (189, 126) at step 63, then jumps back to
        // the bar's corner.
        step = (step + 1) % 64;
        drag.Move(CPoint(bar.left + 3 * step, bar.top + 2 * step));
    }
    drag.CancelLoop();
    frame->DestroyWindow();
    pump();
}
BENCHMARK(BM_DragTrackingStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
