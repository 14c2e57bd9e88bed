// WH_CALLWNDPROC hooks: every sent message passes them, in a chain.

#include "WindowFixture.h"

using namespace lyra::test;

namespace {

// Pairs of (hook number, message) in the order the hooks ran. Each hook adds its pair before it
// calls the next one, so the list shows the order of the chain.
std::vector<std::pair<int, UINT>> g_seen;
// Null means not installed. TearDown relies on this to know which hooks are still to be removed.
HHOOK g_first = nullptr;
HHOOK g_second = nullptr;

LRESULT firstHook(int code, WPARAM wParam, LPARAM lParam) {
    g_seen.emplace_back(1, reinterpret_cast<CWPSTRUCT*>(lParam)->message);
    // Hands the message down the chain. Without this call an older hook would not be told of it.
    return CallNextHookEx(g_first, code, wParam, lParam);
}

LRESULT secondHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* cwp = reinterpret_cast<CWPSTRUCT*>(lParam);
    g_seen.emplace_back(2, cwp->message);
    EXPECT_EQ(wParam, 1u); // sent by this thread
    return CallNextHookEx(g_second, code, wParam, lParam);
}

class Hooks : public WindowTest {
protected:
    // Also runs after a failed ASSERT, so a hook cannot outlive its test. The hooks go before the
    // base's teardown, which keeps its messages out of g_seen.
    void TearDown() override {
        if (g_first)
            UnhookWindowsHookEx(g_first);
        if (g_second)
            UnhookWindowsHookEx(g_second);
        g_first = g_second = nullptr;
        g_seen.clear();
        WindowTest::TearDown();
    }
};

} // namespace

TEST_F(Hooks, SentMessagesPassTheChainNewestFirstAndPostedOnesDoNot) {
    HWND w = topLevel("hooked", WS_POPUP);
    g_first = SetWindowsHookEx(WH_CALLWNDPROC, firstHook, nullptr, GetCurrentThreadId());
    // Installed last, so called first: one send must record hook 2, then hook 1.
    g_second = SetWindowsHookEx(WH_CALLWNDPROC, secondHook, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(g_first && g_second);
    SendMessage(w, WM_USER + 5, 0, 0);
    EXPECT_EQ(g_seen, (std::vector<std::pair<int, UINT>>{{2, WM_USER + 5}, {1, WM_USER + 5}}));
    ASSERT_FALSE(received().empty());
    EXPECT_EQ(received().back().message, WM_USER + 5u);

    g_seen.clear();
    PostMessage(w, WM_USER, 0, 0);
    drain();
    EXPECT_TRUE(g_seen.empty());

    EXPECT_TRUE(UnhookWindowsHookEx(g_second));
    // Already unhooked, so TearDown must not try it again.
    g_second = nullptr;
    SendMessage(w, WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(g_seen, (std::vector<std::pair<int, UINT>>{{1, WM_SETTINGCHANGE}}));
    // Cleared so that the code read below can only come from the failing call.
    SetLastError(0);
    EXPECT_FALSE(UnhookWindowsHookEx(reinterpret_cast<HHOOK>(12345)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_HANDLE));
}

TEST_F(Hooks, OnlyCallWndProcForThisThreadIsOffered) {
    SetLastError(0);
    EXPECT_EQ(SetWindowsHookEx(2 /* WH_KEYBOARD */, firstHook, nullptr, GetCurrentThreadId()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_FILTER));
    SetLastError(0);
    EXPECT_EQ(SetWindowsHookEx(WH_CALLWNDPROC, firstHook, nullptr, GetCurrentThreadId() + 1), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
    EXPECT_EQ(SetWindowsHookEx(WH_CALLWNDPROC, nullptr, nullptr, 0), nullptr);
}

TEST_F(Hooks, ActivationByTheSystemIsSeenByTheHook) {
    HWND a = topLevel("a");
    topLevel("b");
    // Installed once both windows exist, so g_seen holds nothing from their creation, only what
    // SetActiveWindow causes.
    g_first = SetWindowsHookEx(WH_CALLWNDPROC, firstHook, nullptr, 0);
    SetActiveWindow(a);
    int activates = 0;
    for (auto& [hook, message] : g_seen)
        activates += message == WM_ACTIVATE;
    EXPECT_EQ(activates, 2); // the old window's and the new one's
}
