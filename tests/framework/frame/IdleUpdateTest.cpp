// The idle command-update thread: what it posts, at what priority, and that
// stopping it waits for the thread before the object goes.

#include <gtest/gtest.h>

#include <atomic>

#include "framework/frame/CIdleUpdateCmdUI.h"
#include "platform/afx/AfxPriv.h"
#include "platform/win32/WinUser.h"

namespace {

LRESULT CALLBACK plainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND makeTarget() {
    static const ATOM atom = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = plainProc;
        wc.lpszClassName = "IdleTarget";
        return RegisterClass(&wc);
    }();
    EXPECT_NE(atom, 0);
    return CreateWindowEx(0, "IdleTarget", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// What the destructor saw of its own thread: STILL_ACTIVE would mean the
// object was freed under a running loop.
std::atomic<DWORD> g_exitCodeAtDelete{0xDEAD};

class ObservedIdleThread : public CIdleUpdateCmdUI {
    DECLARE_DYNCREATE(ObservedIdleThread)

public:
    ~ObservedIdleThread() override {
        DWORD code = 0xBAD;
        GetExitCodeThread(m_hThread, &code);
        g_exitCodeAtDelete = code;
    }
};
IMPLEMENT_DYNCREATE(ObservedIdleThread, CIdleUpdateCmdUI)

TEST(IdleUpdateThread, PostsIdleUpdatesToItsTargetAtIdlePriority) {
    EXPECT_STREQ(RUNTIME_CLASS(CIdleUpdateCmdUI)->m_lpszClassName, "CIdleUpdateCmdUI");
    HWND target = makeTarget();
    ASSERT_NE(target, nullptr);
    CIdleUpdateCmdUI* thread = CIdleUpdateCmdUI::Start(target);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread->GetThreadPriority(), THREAD_PRIORITY_IDLE);
    // Two passes: the loop goes on after its first post.
    for (int pass = 0; pass < 2; ++pass) {
        MSG msg{};
        ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), TRUE);
        EXPECT_EQ(msg.hwnd, target);
        EXPECT_EQ(msg.message, WM_IDLEUPDATECMDUI);
        EXPECT_EQ(msg.wParam, 0u);
        EXPECT_EQ(msg.lParam, 0);
    }
    CIdleUpdateCmdUI::StopAndDelete(thread);
    DestroyWindow(target);
}

TEST(IdleUpdateThread, StoppingWaitsUntilTheThreadHasEndedBeforeFreeingIt) {
    HWND target = makeTarget();
    ASSERT_NE(target, nullptr);
    g_exitCodeAtDelete = 0xDEAD;
    CIdleUpdateCmdUI* thread = CIdleUpdateCmdUI::Start(target, RUNTIME_CLASS(ObservedIdleThread));
    ASSERT_NE(thread, nullptr);
    // Right after a post the loop is in its long sleep: the stop must outwait
    // it. (Freeing early is also a use after free the sanitizer reports.)
    MSG msg{};
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), TRUE);
    ASSERT_EQ(msg.message, WM_IDLEUPDATECMDUI);
    CIdleUpdateCmdUI::StopAndDelete(thread);
    EXPECT_EQ(g_exitCodeAtDelete.load(), 0u) << "ended with exit code 0 before the object was freed";
    DestroyWindow(target);
}

TEST(IdleUpdateThread, OnlyItsOwnClassOrADerivedOneCanBeStarted) {
    EXPECT_EQ(CIdleUpdateCmdUI::Start(nullptr, RUNTIME_CLASS(CWinThread)), nullptr);
    CIdleUpdateCmdUI::StopAndDelete(nullptr); // nothing to stop
}

} // namespace
