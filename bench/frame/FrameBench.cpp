/*
 * Times a pass that updates the buttons of two toolbars, and the lookup of a tip text in a string
 * resource. The tables at the top are registered as the program's own resources before each
 * benchmark and unregistered after it. Creating the frame loads both toolbars from them, and the
 * update message then reaches the frame's handlers, which count their calls. Each benchmark checks
 * its result after the loop, so that a run which did no real work is reported as an error.
 */
#include <benchmark/benchmark.h>

#include "framework/frame/CTbBarFrm.h"
#include "framework/frame/CTipText.h"
#include "framework/frame/CTipToolBar.h"
#include "platform/afx/AfxPriv.h"
#include "platform/afx/MessageMap.h"
#include "platform/afx/window/CCmdUI.h"
#include "platform/win32/Windows.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/message/Clock.h"
#include "platform/win32/resource/Resources.h"

namespace {

// Two bars of eight buttons, the page toolbar's size; half the commands
// have update handlers.
constexpr UINT kFirst = 32801;
// The 0 is a separator, so the nine entries make eight buttons.
constexpr UINT kCommands[] = {32801, 32802, 32803, 32804, 0, 32805, 32806, 32807, 32808};
constexpr UINT kMoreCommands[] = {32811, 32812, 32813, 32814, 0, 32815, 32816, 32817, 32818};
constexpr lyra::ToolbarResource kToolbars[] = {{300, 16, 15, kCommands}, {301, 16, 15, kMoreCommands}};
void paint(DWORD* pixels, int width, int height) {
    for (int i = 0; i < width * height; ++i)
        pixels[i] = 0x808080;
}
// LoadToolBar() takes the bitmap with the same number as the toolbar. The width is 8 buttons * 16
// pixels = 128, as separators have no image.
constexpr lyra::BitmapResource kBitmaps[] = {{300, 128, 15, {}, {}, paint}, {301, 128, 15, {}, {}, paint}};
// A newline ends the prompt, and the tip runs from there to the next newline, so the first
// string's tip is "Chord".
constexpr lyra::StringResource kStrings[] = {
    {32801, "Enters the chord on every string\nChord\nmore"},
    {32802, "Only a prompt"},
};
const lyra::ResourceSet kResources{.strings = kStrings, .toolbars = kToolbars, .bitmaps = kBitmaps};

class BenchFrame : public CTbBarFrm {
public:
    CTipToolBar bars[2];
    int updates = 0;
    // The base version deletes the frame, which here is a local variable of the benchmark.
    void PostNcDestroy() override {}

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs) {
        // Returning -1 makes the creation fail, which the benchmark reports as "no frame".
        if (CTbBarFrm::OnCreate(cs) == -1)
            return -1;
        for (int i = 0; i < 2; ++i)
            if (!bars[i].CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 0, 0),
                                  AFX_IDW_TOOLBAR + static_cast<UINT>(i)) ||
                !bars[i].LoadToolBar(300 + static_cast<UINT>(i)))
                return -1;
        return 0;
    }
    // A command without a handler would have its button disabled by the update pass. This empty
    // one covers the second bar, which has no update handlers.
    void OnCommandRange(UINT) {}
    // Enables odd commands and disables even ones: 32801 is enabled, 32802 is not.
    void OnUpdateOdd(CCmdUI* ui) {
        ++updates;
        ui->Enable((ui->m_nID & 1) != 0);
    }
};

BEGIN_MESSAGE_MAP(BenchFrame, CTbBarFrm)
ON_WM_CREATE()
ON_COMMAND_RANGE(32801, 32818, OnCommandRange)
ON_UPDATE_COMMAND_UI_RANGE(32801, 32808, OnUpdateOdd)
END_MESSAGE_MAP()

void BM_IdleUpdatePassTwoToolbars(benchmark::State& state) {
    lyra::setManualClock(true);
    lyra::Desktop::instance().setSize(800, 600);
    lyra::registerResources(GetModuleHandle(nullptr), lyra::Language::English, &kResources);
    BenchFrame frame;
    if (!frame.Create(nullptr, "Page", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 400))) {
        state.SkipWithError("no frame");
        return;
    }
    // The TRUE sent with the message asks for commands without a handler to be disabled.
    for (auto _ : state)
        benchmark::DoNotOptimize(frame.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0));
    if (frame.updates == 0)
        state.SkipWithError("the pass ran no update handler");
    frame.DestroyWindow();
    lyra::unregisterResources(GetModuleHandle(nullptr));
}
BENCHMARK(BM_IdleUpdatePassTwoToolbars);

void BM_TipTextLookup(benchmark::State& state) {
    lyra::registerResources(GetModuleHandle(nullptr), lyra::Language::English, &kResources);
    CTipText tip;
    for (auto _ : state) {
        tip.LoadString(kFirst);
        benchmark::DoNotOptimize(tip.GetLength());
    }
    // Compared once after the loop, so the check adds nothing to the measured time.
    if (tip != "Chord")
        state.SkipWithError("wrong tip");
    lyra::unregisterResources(GetModuleHandle(nullptr));
}
BENCHMARK(BM_TipTextLookup);

} // namespace

BENCHMARK_MAIN();
