// Dispatching through a three-level message map: a message whose handler is
// in the base class's map (so the search passes two maps of five entries
// first), sent to the window through its procedure; and a command found in
// the base class's map.

#include <benchmark/benchmark.h>

#include "platform/afx/window/CWnd.h"
#include "platform/win32/Windows.h"

namespace {

constexpr UINT kBaseMessage = WM_USER + 1;

class CLevel1 : public CWnd {
public:
    long count = 0;

protected:
    afx_msg LRESULT OnBase(WPARAM, LPARAM) { return ++count; }
    afx_msg void OnBaseCommand() { ++count; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLevel1, CWnd)
ON_MESSAGE(kBaseMessage, OnBase)
ON_COMMAND(1000, OnBaseCommand)
END_MESSAGE_MAP()

class CLevel2 : public CLevel1 {
protected:
    afx_msg void OnPaint() {}
    afx_msg void OnTimer(UINT_PTR) {}
    afx_msg void OnSize(UINT, int, int) {}
    afx_msg void OnLevel2Command() {}
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLevel2, CLevel1)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_SIZE()
ON_COMMAND(2000, OnLevel2Command)
ON_COMMAND(2001, OnLevel2Command)
END_MESSAGE_MAP()

class CLevel3 : public CLevel2 {
protected:
    afx_msg void OnMouseMove(UINT, CPoint) {}
    afx_msg void OnLButtonDown(UINT, CPoint) {}
    afx_msg void OnKeyDown(UINT, UINT, UINT) {}
    afx_msg void OnLevel3Command() {}
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLevel3, CLevel2)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_COMMAND(3000, OnLevel3Command)
ON_COMMAND(3001, OnLevel3Command)
END_MESSAGE_MAP()

void BM_SendThroughThreeLevelMap(benchmark::State& state) {
    CLevel3 wnd;
    wnd.CreateEx(0, nullptr, "bench", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(wnd.SendMessage(kBaseMessage, 1, 2));
    wnd.DestroyWindow();
}
BENCHMARK(BM_SendThroughThreeLevelMap);

void BM_CommandThroughThreeLevelMap(benchmark::State& state) {
    CLevel3 wnd;
    wnd.CreateEx(0, nullptr, "bench", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(wnd.SendMessage(WM_COMMAND, 1000, 0));
    wnd.DestroyWindow();
}
BENCHMARK(BM_CommandThroughThreeLevelMap);

} // namespace

BENCHMARK_MAIN();
