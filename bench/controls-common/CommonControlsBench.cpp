/*
 * Times three common controls at work: a toolbar repainting, a rebar laying out its bands again
 * and a trackbar being dragged. Each benchmark creates its control inside one shared top-level
 * window and empties the message queue, so that set-up stays out of the timed loop. The loop then
 * drives the control by direct calls and sent messages, without going through the queue. Each
 * control is destroyed at the end, while the shared window stays for the next benchmark.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/Windows.h"
#include "platform/win32/message/Clock.h"

namespace {

void pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

HWND frame() {
    // The initializer runs on the first call only, so the class is registered once and the clock
    // is manual before the first control exists.
    static HWND top = [] {
        lyra::setManualClock(true);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "BenchCommonFrame";
        // A class background may be a system colour index plus one in place of a real brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
        RegisterClass(&wc);
        return CreateWindow("BenchCommonFrame", "Common", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                            nullptr, nullptr, nullptr);
    }();
    return top;
}

// A strip of 12 images of 16 x 15 with a grey face around coloured squares.
HBITMAP strip() {
    HBITMAP bitmap = CreateBitmap(16 * 12, 15, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int i = 0; i < 12; ++i)
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x) {
                // True for x from 3 to 12 and y from 3 to 11, a square of 10 x 9 with a border of
                // 3 pixels on every side.
                const bool square = x > 2 && x < 13 && y > 2 && y < 12;
                SetPixel(dc, i * 16 + x, y, square ? RGB(20 * i, 255 - 20 * i, 128) : RGB(192, 192, 192));
            }
    // The bitmap has to leave the device context before it is used elsewhere. The caller owns it
    // and deletes it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

void BM_ToolbarPaint12Buttons(benchmark::State& state) {
    // The benchmark runs twice, with argument 0 for the standard look and 1 for the flat one.
    const DWORD style = state.range(0) ? TBSTYLE_FLAT : 0;
    HWND tb = CreateWindow(TOOLBARCLASSNAME, nullptr, WS_CHILD | WS_VISIBLE | style, 0, 0, 400, 28, frame(), nullptr,
                           nullptr, nullptr);
    HBITMAP bitmap = strip();
    // With a null instance, the second field is read as a bitmap handle and not as a resource
    // identifier.
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(bitmap)};
    SendMessage(tb, TB_ADDBITMAP, 12, reinterpret_cast<LPARAM>(&add));
    std::vector<TBBUTTON> buttons(12);
    for (int i = 0; i < 12; ++i) {
        buttons[static_cast<std::size_t>(i)].iBitmap = i;
        buttons[static_cast<std::size_t>(i)].idCommand = 100 + i;
        buttons[static_cast<std::size_t>(i)].fsState = i == 5 ? 0 : TBSTATE_ENABLED; // one disabled
        buttons[static_cast<std::size_t>(i)].fsStyle = i == 3 ? TBSTYLE_CHECK : TBSTYLE_BUTTON;
    }
    SendMessage(tb, TB_ADDBUTTONS, 12, reinterpret_cast<LPARAM>(buttons.data()));
    // Command 103 is button 3, the one with the check style. With button 5 disabled, each paint
    // covers normal, checked and disabled buttons.
    SendMessage(tb, TB_CHECKBUTTON, 103, TRUE);
    pump();
    for (auto _ : state) {
        InvalidateRect(tb, nullptr, TRUE);
        UpdateWindow(tb);
    }
    DestroyWindow(tb);
    // The bitmap is deleted after the toolbar that was given it.
    DeleteObject(bitmap);
}
BENCHMARK(BM_ToolbarPaint12Buttons)->Arg(0)->Arg(1);

void BM_RebarRelayout(benchmark::State& state) {
    HWND rebar = CreateWindow(REBARCLASSNAME, nullptr, WS_CHILD | WS_VISIBLE | RBS_BANDBORDERS, 0, 0, 800, 30, frame(),
                              nullptr, nullptr, nullptr);
    for (int i = 0; i < 5; ++i) {
        HWND child =
            CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame(), nullptr, nullptr, nullptr);
        REBARBANDINFO info{};
        info.cbSize = sizeof info;
        info.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE;
        info.hwndChild = child;
        // Two bands of at least 120 pixels fit into a width of 300 and three do not, so five bands
        // need three rows there. At 800 the five widths of 160 fill one row exactly.
        info.cxMinChild = 120;
        info.cyMinChild = 22;
        info.cx = 160;
        // An index of -1 appends the band after the others.
        SendMessage(rebar, RB_INSERTBAND, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&info));
    }
    pump();
    bool narrow = false;
    for (auto _ : state) {
        // From one row to three and back, as a frame being resized does.
        narrow = !narrow;
        SetWindowPos(rebar, nullptr, 0, 0, narrow ? 300 : 800, 30, SWP_NOMOVE | SWP_NOZORDER);
        // The height depends on the number of rows, so the answer needs the new layout.
        benchmark::DoNotOptimize(SendMessage(rebar, RB_GETBARHEIGHT, 0, 0));
    }
    DestroyWindow(rebar);
    pump();
}
BENCHMARK(BM_RebarRelayout);

void BM_TrackbarDragStep(benchmark::State& state) {
    HWND tb = CreateWindow(TRACKBAR_CLASS, nullptr, WS_CHILD | WS_VISIBLE | TBS_NOTICKS | TBS_BOTH, 20, 238, 296, 22,
                           frame(), nullptr, nullptr, nullptr);
    // With 1000 positions on fewer than 296 pixels, a mouse step of 3 pixels moves the value by
    // several positions.
    SendMessage(tb, TBM_SETRANGE, FALSE, MAKELONG(0, 1000));
    RECT thumb{};
    SendMessage(tb, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // The press must land on the thumb to start a drag; beside it, the trackbar would move by a
    // page instead.
    const int y = (thumb.top + thumb.bottom) / 2;
    SendMessage(tb, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((thumb.left + thumb.right) / 2, y));
    pump();
    // The loop sends 13, 16 and so on up to 280, then starts again at 10, so x differs at every
    // step and stays within the control.
    int x = 10;
    for (auto _ : state) {
        // One mouse step: the new position, TB_THUMBTRACK to the parent, the repaint.
        x = x >= 280 ? 10 : x + 3;
        SendMessage(tb, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
        UpdateWindow(tb);
    }
    // Ends the drag before the window is destroyed.
    SendMessage(tb, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    DestroyWindow(tb);
    pump();
}
BENCHMARK(BM_TrackbarDragStep);

} // namespace

BENCHMARK_MAIN();
