/*
 * Times a dialog of 29 controls in three ways: created and painted from nothing, repainted in
 * full, and repainted after a click on one button. One table of pixel positions feeds both the
 * template, where they are converted to dialog units, and the later placement, which moves each
 * control to its exact pixels. The two uses pair up by index, so the order of the table matters.
 * Each benchmark builds the template first, creates the dialog from it, and uses the same message
 * pump to let it paint.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/Windows.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace {

using lyra::DialogControlResource;

// The curve view's 29 controls, in its order, placed where its layout puts
// them (given in pixels of its 600 x 400 form; the template holds dialog
// units of a 327 x 261 dialog).
struct Row {
    const char* cls;
    const char* text;
    // The group boxes share 0xFFFF, so this number does not identify a single row; the other
    // controls have numbers of their own.
    UINT id;
    // These are edges, not a size: the width is right - left and the height bottom - top.
    int left, top, right, bottom;
    // WS_VISIBLE is not listed in the table because controls() adds it to every row.
    DWORD style;
};
// The order is that of the template, and so also the tab order and the order in which
// placeInPixels() walks the child windows.
const Row kRows[] = {
    {"Button", "File", 0xFFFF, 400, 10, 590, 310, BS_GROUPBOX},
    {"ListBox", "", 1502, 406, 28, 494, 306, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {"ListBox", "", 1503, 496, 28, 584, 306, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {"Button", "", 1504, 10, 10, 310, 210, BS_OWNERDRAW},
    {"Button", "Display", 0xFFFF, 10, 224, 320, 264, BS_GROUPBOX},
    {"msctls_trackbar32", "", 1505, 20, 238, 316, 260, TBS_NOTICKS | TBS_BOTH | WS_TABSTOP},
    {"Button", "Offset", 0xFFFF, 10, 268, 320, 308, BS_GROUPBOX},
    {"msctls_trackbar32", "", 1506, 20, 282, 234, 304, TBS_NOTICKS | TBS_BOTH | WS_TABSTOP},
    {"Edit", "0", 1507, 240, 282, 290, 304, ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"msctls_updown32", "", 1508, 296, 282, 310, 304, UDS_ARROWKEYS},
    {"Button", "Rate", 0xFFFF, 10, 314, 320, 354, BS_GROUPBOX},
    {"msctls_trackbar32", "", 1509, 20, 328, 234, 350, TBS_NOTICKS | TBS_BOTH | WS_TABSTOP},
    {"Edit", "100", 1510, 240, 328, 290, 350, ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"msctls_updown32", "", 1511, 296, 328, 310, 350, UDS_ARROWKEYS},
    {"Button", "Rate", 0xFFFF, 326, 10, 394, 106, BS_GROUPBOX},
    {"msctls_trackbar32", "", 1512, 342, 26, 372, 78, TBS_NOTICKS | TBS_BOTH | TBS_VERT | WS_TABSTOP},
    {"Edit", "100", 1513, 330, 80, 372, 102, ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"msctls_updown32", "", 1514, 376, 80, 388, 102, UDS_ARROWKEYS},
    {"Button", "Offset", 0xFFFF, 326, 116, 394, 212, BS_GROUPBOX},
    {"msctls_trackbar32", "", 1515, 342, 132, 372, 184, TBS_NOTICKS | TBS_BOTH | TBS_VERT | WS_TABSTOP},
    {"Edit", "0", 1516, 330, 186, 372, 208, ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"msctls_updown32", "", 1517, 376, 186, 388, 208, UDS_ARROWKEYS},
    {"Button", "Connect", 1518, 326, 230, 394, 262, BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP},
    {"Button", "Add", 1519, 326, 276, 394, 308, BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP},
    {"Button", "Reset", 1520, 326, 322, 394, 354, BS_PUSHBUTTON | WS_TABSTOP},
    {"Button", "Monitor", 1521, 404, 322, 488, 354, BS_PUSHBUTTON | WS_TABSTOP},
    {"Button", "Insert", 1522, 504, 322, 588, 354, BS_PUSHBUTTON | WS_TABSTOP},
    {"Button", "-", 1523, 280, 211, 295, 226, BS_PUSHBUTTON},
    {"Button", "+", 1524, 295, 211, 310, 226, BS_PUSHBUTTON},
};
// The loop in placeInPixels() uses the same 29 as its limit, so a new row means changing both
// numbers.
static_assert(std::size(kRows) == 29);

// Multiplies before dividing, and drops the fraction: 190 pixels across give 190 * 327 / 600 = 103
// units, from 103.55. The loss is why the controls are moved to exact pixels afterwards.
short du(int pixels, int pixelSpan, int unitSpan) { return static_cast<short>(pixels * unitSpan / pixelSpan); }

// Converts the table once, on the first call. The list is static, so it outlives every template
// made from it.
const std::vector<DialogControlResource>& controls() {
    static const std::vector<DialogControlResource> list = [] {
        std::vector<DialogControlResource> out;
        for (const Row& r : kRows)
            out.push_back({r.cls, r.text, r.id, du(r.left, 600, 327), du(r.top, 400, 261),
                           du(r.right - r.left, 600, 327), du(r.bottom - r.top, 400, 261), r.style | WS_VISIBLE});
        return out;
    }();
    return list;
}

// The 327 x 261 here must match the spans given to du(), or the controls would be scaled for a
// dialog of another size.
lyra::DialogResource curveViewTemplate() {
    return lyra::DialogResource{
        1501, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 0, 327, 261, "Slurline", "MS Sans Serif", 8, controls()};
}

// Fills the owner-drawn button with black, as that control has no painting of its own. Returning
// TRUE for WM_INITDIALOG leaves the first focus to the dialog manager, and FALSE for the rest asks
// for default handling.
INT_PTR drawingProc(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_DRAWITEM) {
        const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        FillRect(d->hDC, &d->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

// As the view's set-up does: the client area 600 x 400, each control moved
// to its place in pixels.
void placeInPixels(HWND d) {
    // Starts from the client size and adds the borders and caption that the dialog's actual styles
    // call for.
    RECT frame{0, 0, 600, 400};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtr(d, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtr(d, GWL_EXSTYLE)));
    SetWindowPos(d, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
    int i = 0;
    // The child windows come in the order of the template, so child i belongs to row i. The limit
    // keeps i inside the table should the dialog have more children.
    for (HWND c = GetWindow(d, GW_CHILD); c && i < 29; c = GetWindow(c, GW_HWNDNEXT), ++i) {
        const Row& r = kRows[i];
        MoveWindow(c, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
}

// Moves the controls before any message is pumped, so the first pumped paint already shows them in
// their final places. The caller destroys the dialog.
HWND makeDialog(const lyra::DialogResource& t) {
    HWND d = CreateDialogIndirectParam(nullptr, &t, nullptr, drawingProc, 0);
    placeInPixels(d);
    return d;
}

// IsDialogMessage() dispatches what it handles, so only the messages it refuses are dispatched
// here. Callers pass null once their dialog has been destroyed.
void pump(HWND dialog) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessage(dialog, &msg))
            DispatchMessage(&msg);
}

void setUp() {
    // The static makes the clock manual once, whichever benchmark runs first.
    static const bool once = [] {
        lyra::setManualClock(true);
        return true;
    }();
    (void)once;
}

// Creating the dialog from the template, placing its controls as the view
// does, painting it once, destroying it.
void BM_CreateAndPaintCurveViewDialog(benchmark::State& state) {
    setUp();
    // Built outside the loop, so converting the table is not part of the measured time.
    const lyra::DialogResource t = curveViewTemplate();
    for (auto _ : state) {
        HWND d = makeDialog(t);
        pump(d);
        benchmark::DoNotOptimize(d);
        DestroyWindow(d);
        pump(nullptr);
    }
}
BENCHMARK(BM_CreateAndPaintCurveViewDialog)->Unit(benchmark::kMicrosecond);

// Painting that dialog (600 x 400 client pixels and more) in full, every control included.
void BM_PaintDialogInFull(benchmark::State& state) {
    setUp();
    const lyra::DialogResource t = curveViewTemplate();
    HWND d = makeDialog(t);
    pump(d);
    RECT client{};
    GetClientRect(d, &client);
    // Reports the painted area beside the time, since the two belong together when results are
    // compared.
    state.counters["width"] = client.right;
    state.counters["height"] = client.bottom;
    for (auto _ : state) {
        // Paints the dialog and its children before returning; the pump then takes whatever the
        // painting has posted.
        RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        pump(d);
    }
    DestroyWindow(d);
    pump(nullptr);
}
BENCHMARK(BM_PaintDialogInFull)->Unit(benchmark::kMicrosecond);

// A click on the push-like Connect button: the input, BN_CLICKED and the
// repaint of that one control.
void BM_RepaintOneControlAfterAClick(benchmark::State& state) {
    setUp();
    const lyra::DialogResource t = curveViewTemplate();
    HWND d = makeDialog(t);
    pump(d);
    RECT r{};
    // Window rectangles are in screen coordinates, so the centre can go to the injected click
    // without conversion.
    GetWindowRect(GetDlgItem(d, 1518), &r);
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    for (auto _ : state) {
        // Connect is an automatic check box, so a click switches it between pressed and released
        // and it has a new state to draw.
        lyra::injectClick(centre);
        pump(d);
    }
    DestroyWindow(d);
    pump(nullptr);
}
BENCHMARK(BM_RepaintOneControlAfterAClick)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
