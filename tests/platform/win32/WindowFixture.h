#pragma once
// What the window-system tests share: a window class that records the
// messages its windows get, the manual clock, and clean-up of every window
// a test made.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Windows.h"
#include "platform/win32/message/Clock.h"

namespace lyra::test {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message a recording window's procedure was called with, in order.
inline std::vector<Received>& received() {
    static std::vector<Received> log;
    return log;
}

// What a recording window answers for one message instead of DefWindowProc.
struct Answer {
    HWND hwnd = nullptr; // null: any recording window
    UINT message = 0;
    LRESULT result = 0;
};
inline std::vector<Answer>& answers() {
    static std::vector<Answer> list;
    return list;
}

inline LRESULT recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    received().push_back({hwnd, message, wParam, lParam});
    for (const Answer& a : answers())
        if (a.message == message && (!a.hwnd || a.hwnd == hwnd))
            return a.result;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

inline const char* const kRecording = "RecordingWindow";
inline const char* const kRecordingDbl = "RecordingWindowDbl";

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        setManualClock(true);
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = recordingProc;
            wc.lpszClassName = kRecording;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            RegisterClass(&wc);
            wc.lpszClassName = kRecordingDbl;
            wc.style = CS_DBLCLKS;
            RegisterClass(&wc);
            return true;
        }();
        (void)registered;
        received().clear();
        answers().clear();
    }

    void TearDown() override {
        answers().clear();
        while (HWND top = GetTopWindow(nullptr))
            DestroyWindow(top);
        drain();
        ReleaseCapture();
        received().clear();
    }

    HWND topLevel(const char* title = "top", DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                  RECT r = {100, 100, 500, 400}, const char* cls = kRecording, DWORD exStyle = 0) {
        return CreateWindowEx(exStyle, cls, title, style, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr,
                              nullptr, nullptr, nullptr);
    }
    HWND child(HWND parent, int id, RECT r, DWORD style = WS_CHILD | WS_VISIBLE, const char* cls = kRecording) {
        return CreateWindowEx(0, cls, "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }

    // Dispatches everything queued, paints included, then forgets the log.
    void drain() {
        MSG msg;
        for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    void drainAndForget() {
        drain();
        received().clear();
    }

    // The messages of the log among `only`, in order, for one window (null: any).
    static std::vector<UINT> messages(HWND hwnd, std::initializer_list<UINT> only) {
        std::vector<UINT> out;
        for (const Received& r : received()) {
            if (hwnd && r.hwnd != hwnd)
                continue;
            for (UINT m : only)
                if (m == r.message)
                    out.push_back(m);
        }
        return out;
    }
    static std::vector<std::pair<HWND, UINT>> sequence(std::initializer_list<UINT> only) {
        std::vector<std::pair<HWND, UINT>> out;
        for (const Received& r : received())
            for (UINT m : only)
                if (m == r.message)
                    out.emplace_back(r.hwnd, m);
        return out;
    }
};

} // namespace lyra::test
