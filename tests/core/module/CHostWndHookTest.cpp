// The host-window hook between real windows of the stand-in window system:
// a host window, its page site and the page window inside it.

#include "core/module/CHostWndHook.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Takes activation itself: the default handling would activate the window
// and so send it another WM_ACTIVATE.
LRESULT Plain(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ACTIVATE)
        return 0;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Builds the window chain host > site > page, so that host is the page's grandparent, and a second
// top-level window, otherHost, that starts outside the chain.
class HostWndHookTest : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASS wc{};
        wc.lpfnWndProc = Plain;
        wc.lpszClassName = "HookTestWindow";
        // The result is not checked here: if the class cannot be used, the windows come back null
        // and the assertion below ends the test.
        RegisterClass(&wc);
        host = CreateWindow("HookTestWindow", "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                            nullptr);
        site = CreateWindow("HookTestWindow", "site", WS_CHILD, 0, 0, 300, 200, host, nullptr, nullptr, nullptr);
        page = CreateWindow("HookTestWindow", "page", WS_CHILD, 0, 0, 200, 100, site, nullptr, nullptr, nullptr);
        otherHost = CreateWindow("HookTestWindow", "other", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_TRUE(host && site && page && otherHost);
        // Creation may leave messages in the queue; they go now, so that a later Take sees only
        // what the test caused.
        Drain();
    }
    void TearDown() override {
        DestroyWindow(otherHost);
        // Child windows go with their parent, so site and page need no call of their own,
        // whichever host they hang under by then.
        DestroyWindow(host);
        Drain();
    }
    // The messages posted to window since the last call, in order.
    using Posted = std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>>;
    // Finds posted messages only. SendMessage calls the window procedure directly, so a message
    // sent to a window by a test never shows up here.
    Posted Take(HWND window) {
        Posted out;
        MSG msg{};
        while (PeekMessage(&msg, window, 0, 0, PM_REMOVE))
            out.push_back({msg.message, {msg.wParam, msg.lParam}});
        return out;
    }
    void Drain() {
        MSG msg{};
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    HWND host = nullptr, site = nullptr, page = nullptr, otherHost = nullptr;
};

} // namespace

TEST_F(HostWndHookTest, ForwardsActivationAndSettingsChangesOfTheHostWindow) {
    CHostWndHook hook;
    ASSERT_NE(hook.GetHook(), nullptr);
    hook.Register(page);

    SendMessage(host, WM_ACTIVATE, 1, 0);
    EXPECT_EQ(Take(page), (Posted{{WM_ACTIVATE, {1, 0}}}));

    SendMessage(host, WM_SETTINGCHANGE, 0x2A, 0x55);
    // One settings change gives two posts in this order: a colour change with zero parameters,
    // then the message itself with its parameters kept.
    EXPECT_EQ(Take(page), (Posted{{WM_SYSCOLORCHANGE, {0, 0}}, {WM_SETTINGCHANGE, {0x2A, 0x55}}}));

    // Other messages, and the same messages to other windows, pass by.
    SendMessage(host, WM_SIZE, 0, 0);
    SendMessage(otherHost, WM_ACTIVATE, 1, 0);
    // The page's direct parent does not count, only the grandparent.
    SendMessage(site, WM_ACTIVATE, 1, 0);
    EXPECT_TRUE(Take(page).empty());
}

TEST_F(HostWndHookTest, UnregisterRemovesOneEntryAndTheLastReleasesTheList) {
    CHostWndHook hook;
    hook.Register(page);
    // The same window may be entered twice; each entry needs its own Unregister.
    hook.Register(page);
    EXPECT_EQ(hook.GetPageCount(), 2);
    hook.Unregister(site); // not registered: nothing happens
    EXPECT_EQ(hook.GetPageCount(), 2);
    hook.Unregister(page);
    EXPECT_EQ(hook.GetPageCount(), 1);
    SendMessage(host, WM_ACTIVATE, 1, 0);
    // Two entries less one leaves one, hence a single post.
    EXPECT_EQ(Take(page).size(), 1u);
    hook.Unregister(page);
    EXPECT_EQ(hook.GetPageCount(), 0);
    EXPECT_EQ(hook.GetAllocatedBlockCount(), 0);
    SendMessage(host, WM_ACTIVATE, 1, 0);
    EXPECT_TRUE(Take(page).empty());
}

TEST_F(HostWndHookTest, ADestroyedPageGetsNothing) {
    CHostWndHook hook;
    hook.Register(page);
    DestroyWindow(page);
    Drain();
    SendMessage(host, WM_ACTIVATE, 1, 0);
    MSG msg{};
    // Peeks with no window filter, as the handle of the destroyed page no longer names a window.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_ACTIVATE, WM_ACTIVATE, PM_REMOVE));
}

TEST_F(HostWndHookTest, TheGrandparentIsTakenAtRegistration) {
    CHostWndHook hook;
    hook.Register(page);
    // The page's grandparent is now otherHost, but the entry still holds host.
    SetParent(site, otherHost);
    SendMessage(otherHost, WM_ACTIVATE, 1, 0);
    EXPECT_TRUE(Take(page).empty());
    SendMessage(host, WM_ACTIVATE, 1, 0);
    EXPECT_EQ(Take(page).size(), 1u);
}

TEST_F(HostWndHookTest, APageStraightInATopLevelWindowHearsOfThatWindow) {
    CHostWndHook hook;
    SetParent(page, host);
    hook.Register(page);
    // With host as its parent the page has no grandparent, and host itself is watched.
    // Deactivation is forwarded as well as activation.
    SendMessage(host, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(Take(page), (Posted{{WM_ACTIVATE, {WA_INACTIVE, 0}}}));
}
