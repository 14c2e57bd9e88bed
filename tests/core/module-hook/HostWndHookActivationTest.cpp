// The host-window hook fed by the window system's own activation: a click
// on the host window and activating another window reach the page inside.

#include <gtest/gtest.h>

#include "core/module/CHostWndHook.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace {

// Adds no activation messages of its own, so a WM_ACTIVATE queued for the page can be put down to
// the hook.
LRESULT plain(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class HostActivation : public testing::Test {
protected:
    void SetUp() override {
        lyra::setManualClock(true);
        WNDCLASS wc{};
        wc.lpfnWndProc = plain;
        wc.lpszClassName = "HookActivationWindow";
        RegisterClass(&wc);
        host = CreateWindow("HookActivationWindow", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                            nullptr, nullptr, nullptr);
        site = CreateWindow("HookActivationWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, host, nullptr, nullptr,
                            nullptr);
        page = CreateWindow("HookActivationWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, site, nullptr, nullptr,
                            nullptr);
        // Created last and visible, which leaves it the active window when the test starts.
        other = CreateWindow("HookActivationWindow", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 0, 300, 300,
                             nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(host && site && page && other);
    }
    void TearDown() override {
        DestroyWindow(other);
        DestroyWindow(host);
        // Empties the queue so that messages left over do not reach a later test.
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    // WM_ACTIVATE posted to the page since the last call: their WA_ values.
    std::vector<WORD> pageActivations() {
        std::vector<WORD> out;
        MSG msg;
        // Only posted messages show up here; those sent straight to a window procedure pass by
        // unseen. Messages for other windows are taken out and dispatched too, so the queue is
        // empty afterwards and the next call starts afresh.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.hwnd == page && msg.message == WM_ACTIVATE)
                out.push_back(LOWORD(msg.wParam));
            DispatchMessage(&msg);
        }
        return out;
    }
    HWND host = nullptr, site = nullptr, page = nullptr, other = nullptr;
};

} // namespace

TEST_F(HostActivation, ClickingTheHostAndLeavingItReachThePage) {
    CHostWndHook hook;
    hook.Register(page);
    ASSERT_EQ(GetActiveWindow(), other);
    // Drops whatever creating the windows and registering the page left in the queue.
    pageActivations();

    lyra::injectClick(POINT{150, 150}); // on the page, inside the inactive host
    // Exactly one entry: a single click must not reach the page twice.
    EXPECT_EQ(pageActivations(), (std::vector<WORD>{WA_CLICKACTIVE}));
    EXPECT_EQ(GetActiveWindow(), host);

    SetActiveWindow(other);
    EXPECT_EQ(pageActivations(), (std::vector<WORD>{WA_INACTIVE}));

    // With the page still registered, activating the host would reach it again, so the empty
    // result shows that the hook has let go.
    hook.Unregister(page);
    SetActiveWindow(host);
    EXPECT_TRUE(pageActivations().empty());
}
