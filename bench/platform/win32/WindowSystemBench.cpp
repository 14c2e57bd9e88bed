/*
 * Times three drawing paths: composing and presenting a desktop of overlapping windows, redrawing
 * a small area in XOR layers over a copied background, and drawing a line of text whose glyphs
 * were drawn before. The first installs a CopyingDisplay on the shared desktop and removes it at
 * the end. The other two draw into 32-bit bitmaps in memory DCs and create no window. Each loop
 * reads back a pixel or exposes the copied buffer, so that the result counts as used.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/win32/Windows.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/display/Display.h"
#include "platform/win32/message/Clock.h"

namespace {

// A backend that does what the X11 one does before it talks to the server:
// copies the changed rows out of the screen.
class CopyingDisplay : public lyra::Display {
public:
    void present(const lyra::Surface& screen, const RECT& r) override {
        const int w = r.right - r.left, h = r.bottom - r.top;
        // An empty or inverted rectangle has to stop here: a negative width cast to size_t below
        // would ask for an enormous buffer.
        if (w <= 0 || h <= 0)
            return;
        // The buffer is kept between calls, so presenting the same size again allocates nothing. A
        // full 1280 x 800 desktop takes 4,096,000 bytes.
        buffer_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        // Rows are packed at w pixels each, whatever the distance between rows in the screen
        // surface, so they are copied one at a time.
        for (int y = 0; y < h; ++y)
            std::memcpy(buffer_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w),
                        screen.row(r.top + y) + r.left, static_cast<std::size_t>(w) * sizeof(DWORD));
        benchmark::DoNotOptimize(buffer_.data());
    }

private:
    std::vector<DWORD> buffer_;
};

LRESULT plainProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(hwnd, m, wp, lp); }

void registerPlain() {
    // The static makes registration happen once per process; a second RegisterClass with the same
    // name would fail.
    static const bool done = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = plainProc;
        wc.lpszClassName = "BenchWindow";
        // A class background may be a system colour index plus one, the one being added so that
        // index 0 differs from a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        return RegisterClass(&wc) != 0;
    }();
    (void)done;
}

void pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

void BM_ComposeAndPresentFullDesktop(benchmark::State& state) {
    lyra::setManualClock(true);
    registerPlain();
    lyra::Desktop& desktop = lyra::Desktop::instance();
    desktop.setSize(1280, 800);
    desktop.setDisplay(std::make_unique<CopyingDisplay>());
    // A host window, a page in it and two floating windows over it.
    std::vector<HWND> windows;
    windows.push_back(CreateWindow("BenchWindow", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1280, 780, nullptr,
                                   nullptr, nullptr, nullptr));
    windows.push_back(CreateWindow("BenchWindow", "", WS_CHILD | WS_VISIBLE, 10, 10, 600, 400, windows[0], nullptr,
                                   nullptr, nullptr));
    windows.push_back(CreateWindow("BenchWindow", "Palette", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 640, 440,
                                   nullptr, nullptr, nullptr, nullptr));
    windows.push_back(CreateWindow("BenchWindow", "Tool", WS_POPUP | WS_CAPTION | WS_VISIBLE, 700, 300, 400, 300,
                                   nullptr, nullptr, nullptr, nullptr));
    pump();
    // Creation messages and first painting are finished before the loop, which leaves composing
    // and presenting to be timed.
    lyra::paintPendingWindows();
    for (auto _ : state) {
        // Nothing in the windows changes between passes, so the whole desktop is marked by hand
        // each time.
        desktop.markDirty(RECT{0, 0, 1280, 800});
        desktop.present();
    }
    // An item is one pixel: 1,024,000 for each pass.
    state.SetItemsProcessed(state.iterations() * 1280 * 800);
    desktop.setDisplay(nullptr);
    // Backwards, so that the child goes before its host. Destroying the host first would destroy
    // the child with it and leave a dead handle in the list.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        DestroyWindow(*it);
    pump();
}
BENCHMARK(BM_ComposeAndPresentFullDesktop)->Unit(benchmark::kMillisecond);

// The curve area of the pitch-bend view: a background bitmap, then notes,
// existing bends, the curve and two markers, each layer in XOR.
void BM_RedrawCurveAreaWithFourXorLayers(benchmark::State& state) {
    constexpr int W = 300, H = 200;
    HDC area = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateBitmap(W, H, 1, 32, nullptr);
    // The previous bitmap is kept to be selected again at the end, because a bitmap should not be
    // deleted while a DC still holds it.
    HGDIOBJ oldTarget = SelectObject(area, target);
    HDC backDc = CreateCompatibleDC(nullptr);
    HBITMAP back = CreateBitmap(W, H, 1, 32, nullptr);
    HGDIOBJ oldBack = SelectObject(backDc, back);
    RECT all{0, 0, W, H};
    // XOR over black gives the pen's own colour; over the grey line at y = 100 or another layer
    // the colours mix.
    FillRect(backDc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HPEN grey = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
    SelectObject(backDc, grey);
    MoveToEx(backDc, 0, 100, nullptr);
    LineTo(backDc, W, 100);

    std::vector<std::vector<POINT>> notes;
    // Each note is a 10 x 2 outline whose fifth point repeats the first, since Polyline does not
    // close a figure. The last one, i = 23, starts at x = 276 and y = 40 + 161 % 120 = 81.
    for (int i = 0; i < 24; ++i) {
        const int x1 = i * 12, x2 = x1 + 10, y = 40 + (i * 7) % 120;
        notes.push_back({{x1, y}, {x2, y}, {x2, y + 2}, {x1, y + 2}, {x1, y}});
    }
    // Builds a staircase: for each x a horizontal move at the old height, then a vertical one to
    // the new height, 301 points in all. Heights stay within 70 to 129. With phase 13 and x = 2
    // the ramp gives 60 * 15 / 97, cut to 9, so y = 100 + 9 - 30 = 79.
    auto steps = [](int phase) {
        std::vector<POINT> line{{0, 100}};
        for (int x = 2; x <= W; x += 2) {
            line.push_back({x, line.back().y});
            line.push_back({x, 100 + static_cast<int>(60.0 * ((x + phase) % 97) / 97.0) - 30});
        }
        return line;
    };
    const std::vector<POINT> bends = steps(13), curve = steps(41);
    HPEN yellow = CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
    HPEN gray = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HPEN green = CreatePen(PS_SOLID, 2, RGB(0, 255, 0));
    HPEN blue = CreatePen(PS_SOLID, 2, RGB(0, 0, 255));
    HPEN red = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    for (auto _ : state) {
        // The fresh copy is what clears the last pass; drawing the same XOR lines over them again
        // would erase them instead. SRCCOPY is not affected by the R2_XORPEN mode left set from
        // the pass before.
        BitBlt(area, 0, 0, W, H, backDc, 0, 0, SRCCOPY);
        SetROP2(area, R2_XORPEN);
        SelectObject(area, yellow);
        for (const auto& n : notes)
            Polyline(area, n.data(), static_cast<int>(n.size()));
        SelectObject(area, gray);
        Polyline(area, bends.data(), static_cast<int>(bends.size()));
        SelectObject(area, green);
        Polyline(area, curve.data(), static_cast<int>(curve.size()));
        SelectObject(area, blue);
        MoveToEx(area, 40, 0, nullptr);
        LineTo(area, 40, H);
        SelectObject(area, red);
        MoveToEx(area, 260, 0, nullptr);
        LineTo(area, 260, H);
        // A stock pen takes the place of the red one, so that area holds none of the five coloured
        // pens when they are deleted after the loop.
        SelectObject(area, GetStockObject(BLACK_PEN));
        benchmark::DoNotOptimize(GetPixel(area, 150, 100));
    }
    SelectObject(area, oldTarget);
    SelectObject(backDc, oldBack);
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(grey), static_cast<HGDIOBJ>(yellow), static_cast<HGDIOBJ>(gray),
                      static_cast<HGDIOBJ>(green), static_cast<HGDIOBJ>(blue), static_cast<HGDIOBJ>(red),
                      static_cast<HGDIOBJ>(target), static_cast<HGDIOBJ>(back)})
        DeleteObject(o);
    DeleteDC(area);
    DeleteDC(backDc);
}
BENCHMARK(BM_RedrawCurveAreaWithFourXorLayers)->Unit(benchmark::kMicrosecond);

void BM_TextLineWithWarmGlyphCache(benchmark::State& state, const char* face, const char* text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(640, 32, 1, 32, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    // A negative height asks for 12 pixels of character height, not of cell height.
    HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
    HGDIOBJ oldFont = SelectObject(dc, font);
    // The background is not filled, so each pass draws the glyphs over the same pixels as the
    // last.
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 4, 8, text, -1); // warms the cache
    for (auto _ : state) {
        TextOut(dc, 4, 8, text, -1);
        benchmark::DoNotOptimize(GetPixel(dc, 10, 10));
    }
    // The old font and bitmap go back in first, so that the two created here are no longer
    // selected when they are deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
BENCHMARK_CAPTURE(BM_TextLineWithWarmGlyphCache, English, "MS Sans Serif",
                  "Insert Pitch Bend: the curve goes over the selected note")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TextLineWithWarmGlyphCache, Japanese, "ＭＳ Ｐゴシック",
                  "イベント挿入　ショートカットキーの設定とコードポジション")
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
