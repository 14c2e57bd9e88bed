#pragma once
// What the control and dialog tests share: an owner window that answers a
// modal loop by running scripted steps each time the loop goes idle
// (WM_ENTERIDLE), and helpers to read the screen.

#include <deque>
#include <functional>

#include "platform/win32/WindowFixture.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Input.h"

namespace lyra::test {

// What a modal dialog returns when its script ran out: the test failed to end it.
constexpr INT_PTR kScriptRanOut = 0x5C41;

using Step = std::function<void(HWND dialog)>;

inline std::deque<Step>& script() {
    static std::deque<Step> steps;
    return steps;
}

inline LRESULT scriptedOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
        const auto dialog = reinterpret_cast<HWND>(lParam);
        if (script().empty()) {
            EndDialog(dialog, kScriptRanOut);
            return 0;
        }
        Step step = std::move(script().front());
        script().pop_front();
        step(dialog);
        // The loop goes round once more and idles again, even when the step queued nothing.
        if (IsWindow(dialog))
            PostMessage(dialog, WM_NULL, 0, 0);
        return 0;
    }
    return recordingProc(hwnd, message, wParam, lParam);
}

class ControlTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = scriptedOwnerProc;
            wc.lpszClassName = "ScriptedOwner";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
            RegisterClass(&wc);
            return true;
        }();
        (void)registered;
        script().clear();
    }
    void TearDown() override {
        script().clear();
        setUserLanguageOverride(nullptr);
        WindowTest::TearDown();
    }

    HWND scriptedOwner(RECT r = {40, 40, 640, 480}) {
        return topLevel("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, r, "ScriptedOwner");
    }

    // The centre of a window on the screen.
    static POINT centreOf(HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // Pumps messages the way a modeless dialog's owner loop does.
    void pumpDialog(HWND dialog) {
        MSG msg;
        for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
            if (!IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
    }

    // The screen pixel at a point of a window's client area, once everything is painted and composed.
    COLORREF pixelAt(HWND hwnd, int x, int y) {
        drain();
        Desktop::instance().compose();
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        return toColorRef(Desktop::instance().screen().pixel(p.x, p.y));
    }
};

} // namespace lyra::test
