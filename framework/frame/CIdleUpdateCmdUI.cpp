/*
 * Runs an idle-priority thread that posts WM_IDLEUPDATECMDUI to a window at intervals. Start
 * creates it and then sets the target; StopAndDelete raises the flag that Run polls, waits for the
 * exit and deletes the object.
 */
#include "framework/frame/CIdleUpdateCmdUI.h"

#include <memory>

#include "platform/afx/AfxPriv.h"

IMPLEMENT_DYNCREATE(CIdleUpdateCmdUI, CWinThread)

CIdleUpdateCmdUI* CIdleUpdateCmdUI::Start(HWND target, const CRuntimeClass* threadClass) {
    // The check makes the downcast below valid.
    if (threadClass == nullptr || !threadClass->IsDerivedFrom(RUNTIME_CLASS(CIdleUpdateCmdUI)))
        return nullptr;
    auto* thread = static_cast<CIdleUpdateCmdUI*>(AfxBeginThread(threadClass, THREAD_PRIORITY_IDLE));
    // The loop never ends before Stop, so the object is still there.
    if (thread != nullptr)
        thread->m_hwndTarget = target;
    return thread;
}

void CIdleUpdateCmdUI::StopAndDelete(CIdleUpdateCmdUI* thread) {
    if (thread == nullptr)
        return;
    std::unique_ptr<CIdleUpdateCmdUI> owned(thread);
    owned->Stop();
    DWORD code = STILL_ACTIVE;
    while (GetExitCodeThread(owned->m_hThread, &code) && code == STILL_ACTIVE)
        Sleep(kStopSliceMs);
}

BOOL CIdleUpdateCmdUI::InitInstance() { return TRUE; }

int CIdleUpdateCmdUI::Run() {
    while (!m_bStop) {
        // Null until Start has stored it, as the thread may run sooner.
        if (HWND target = m_hwndTarget)
            PostMessage(target, WM_IDLEUPDATECMDUI, 0, 0);
        Sleep(kPeriodMs);
    }
    return ExitInstance();
}

int CIdleUpdateCmdUI::ExitInstance() { return 0; }

void CIdleUpdateCmdUI::Stop() {
    // Cleared before the flag, or the ending thread could delete the object while StopAndDelete
    // still uses it.
    m_bAutoDelete = FALSE;
    m_bStop = true;
}
