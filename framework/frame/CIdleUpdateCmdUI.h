#pragma once
// The page's stand-in for idle processing: the host runs the message loop,
// so the frame never gets an idle moment of its own. This thread, at idle
// priority, posts WM_IDLEUPDATECMDUI to its target window four times a
// second and touches nothing else; all window work happens on the page's
// thread when the message arrives.

#include <atomic>

#include "platform/afx/thread/CWinThread.h"

class CIdleUpdateCmdUI : public CWinThread {
    DECLARE_DYNCREATE(CIdleUpdateCmdUI)

public:
    static constexpr DWORD kPeriodMs = 250;
    // How often the stopping side looks whether the thread has ended.
    static constexpr DWORD kStopSliceMs = 10;

    CIdleUpdateCmdUI() = default;

    // Starts a thread at THREAD_PRIORITY_IDLE that posts to target; null
    // when it cannot be started (the page then runs without idle updates).
    // threadClass may name a class derived from this one.
    static CIdleUpdateCmdUI* Start(HWND target, const CRuntimeClass* threadClass = RUNTIME_CLASS(CIdleUpdateCmdUI));
    // Stops the thread, waits until it has ended, however long its last
    // sleep takes, and only then frees the object. Null is ignored.
    static void StopAndDelete(CIdleUpdateCmdUI* thread);

    BOOL InitInstance() override;
    int Run() override;
    int ExitInstance() override;

    // Turns auto-delete off and asks the loop to end after its current
    // sleep; the caller owns the object from here on.
    void Stop();

    // The window the loop posts to; null posts nothing.
    std::atomic<HWND> m_hwndTarget{nullptr};
    // Written by the page's thread, read by this thread once per pass.
    std::atomic<bool> m_bStop{false};
};
