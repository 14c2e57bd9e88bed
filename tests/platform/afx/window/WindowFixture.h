#pragma once
// What the class-library window tests share: the manual clock, a message
// pump that pre-translates and translates accelerators as a class-library
// loop does, a log that handlers write into, and clean-up of every window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/window/CWnd.h"
#include "platform/win32/Windows.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace lyra::test {

// What the test windows' handlers did, in order.
inline std::vector<std::string>& handlerLog() {
    static std::vector<std::string> log;
    return log;
}
inline void logHandler(std::string line) { handlerLog().push_back(std::move(line)); }

// A window procedure of a class that is not the class library's: it records
// the messages it gets into the log as "raw <message>".
inline LRESULT rawProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN || message == WM_KEYDOWN)
        logHandler("raw " + std::to_string(message));
    return DefWindowProc(hwnd, message, wParam, lParam);
}
inline const char* const kRawClass = "AfxTestRaw";

class AfxWindowTest : public testing::Test {
protected:
    void SetUp() override {
        setManualClock(true);
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = rawProc;
            wc.lpszClassName = kRawClass;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        handlerLog().clear();
    }

    void TearDown() override {
        while (HWND top = GetTopWindow(nullptr))
            DestroyWindow(top);
        pump();
        ReleaseCapture();
        CWnd::DeleteTempMap();
        handlerLog().clear();
    }

    // Dispatches everything queued; each message is first offered to the
    // class-library windows from its window up to stop, then to the
    // accelerator table.
    static void pump(HWND stop = nullptr, HACCEL accelerators = nullptr) {
        MSG msg;
        for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            if (CWnd::WalkPreTranslateTree(stop, &msg))
                continue;
            if (accelerators && stop && TranslateAccelerator(stop, accelerators, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    static HWND rawWindow(HWND parent, int id, RECT r, DWORD style = WS_CHILD | WS_VISIBLE) {
        return CreateWindowEx(0, kRawClass, "raw", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }

    // A point of a window's client area in screen coordinates.
    static POINT screenPoint(HWND hwnd, int x, int y) {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        return p;
    }

    static const std::vector<std::string>& log() { return handlerLog(); }
};

constexpr RECT kTopRect{100, 100, 500, 400};
constexpr DWORD kTopStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

} // namespace lyra::test
