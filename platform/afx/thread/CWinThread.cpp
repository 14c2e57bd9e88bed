#include "platform/afx/thread/CWinThread.h"

#include <memory>
#include <new>

#include "platform/afx/AfxPriv.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/window/CWnd.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

thread_local CWinThread* t_currentThread = nullptr;

// What the new thread needs before it can look at its object.
struct ThreadStartup {
    CWinThread* thread;
    AFX_MODULE_STATE* moduleState;
};

DWORD threadEntry(LPVOID parameter) {
    std::unique_ptr<ThreadStartup> startup(static_cast<ThreadStartup*>(parameter));
    CWinThread* thread = startup->thread;
    AFX_MANAGE_STATE(startup->moduleState);
    startup.reset();
    t_currentThread = thread;
    DWORD code;
    if (thread->m_pfnThreadProc)
        code = thread->m_pfnThreadProc(thread->m_pThreadParams);
    else if (thread->InitInstance())
        code = static_cast<DWORD>(thread->Run());
    else
        code = static_cast<DWORD>(thread->ExitInstance());
    t_currentThread = nullptr;
    // Whoever keeps the object waits for the exit code, which is set only
    // after this returns; from here on the object is not touched.
    thread->Delete();
    return code;
}

CWinThread* startThread(CWinThread* thread, int priority, UINT stackSize, DWORD flags, LPSECURITY_ATTRIBUTES security) {
    if (!thread->CreateThread(flags | CREATE_SUSPENDED, stackSize, security)) {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(priority);
    if (!(flags & CREATE_SUSPENDED))
        thread->ResumeThread();
    return thread;
}

} // namespace

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC proc, LPVOID parameter) : m_pThreadParams(parameter), m_pfnThreadProc(proc) {}

CWinThread::~CWinThread() {
    if (m_hThread)
        CloseHandle(m_hThread);
}

BOOL CWinThread::CreateThread(DWORD flags, UINT stackSize, LPSECURITY_ATTRIBUTES security) {
    ASSERT(m_hThread == nullptr);
    auto startup = std::make_unique<ThreadStartup>(ThreadStartup{this, AfxGetModuleState()});
    m_hThread = ::CreateThread(security, stackSize, threadEntry, startup.get(), flags | CREATE_SUSPENDED, &m_nThreadID);
    if (!m_hThread)
        return FALSE;
    startup.release();
    if (!(flags & CREATE_SUSPENDED))
        ::ResumeThread(m_hThread); // the object may be gone from here on
    return TRUE;
}

DWORD CWinThread::SuspendThread() { return ::SuspendThread(m_hThread); }

DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }

int CWinThread::GetThreadPriority() { return ::GetThreadPriority(m_hThread); }

BOOL CWinThread::SetThreadPriority(int priority) { return ::SetThreadPriority(m_hThread, priority); }

BOOL CWinThread::InitInstance() { return TRUE; }

int CWinThread::Run() {
    LONG idleCount = 0;
    bool idle = true;
    for (;;) {
        while (idle && !PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = false;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            // Paint and timer messages come back by themselves; anything
            // else may have changed what the idle pass shows.
            if (m_msgCur.message != WM_PAINT && m_msgCur.message != WM_TIMER) {
                idle = true;
                idleCount = 0;
            }
        } while (PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PreTranslateMessage(MSG* msg) {
    // The message's window and its parents up to the main window first.
    return CWnd::WalkPreTranslateTree(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, msg);
}

BOOL CWinThread::PumpMessage() {
    if (!GetMessage(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        TranslateMessage(&m_msgCur);
        DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::OnIdle(LONG count) {
    if (count == 0) {
        // The main window's bars and controls follow their commands' states.
        if (m_pMainWnd && m_pMainWnd->m_hWnd)
            m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        return TRUE;
    }
    // Nothing is being handled now: the temporary window, menu and GDI
    // objects handed out since the last idle pass may go.
    CWnd::DeleteTempMap();
    return FALSE;
}

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

void CWinThread::Delete() {
    if (m_bAutoDelete)
        delete this;
}

CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID parameter, int priority, UINT stackSize, DWORD flags,
                           LPSECURITY_ATTRIBUTES security) {
    ASSERT(proc != nullptr);
    auto* thread = new (std::nothrow) CWinThread(proc, parameter);
    if (!thread)
        return nullptr;
    return startThread(thread, priority, stackSize, flags, security);
}

CWinThread* AfxBeginThread(const CRuntimeClass* threadClass, int priority, UINT stackSize, DWORD flags,
                           LPSECURITY_ATTRIBUTES security) {
    ASSERT(threadClass != nullptr && threadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread)));
    CObject* object = threadClass->CreateObject();
    auto* thread = DYNAMIC_DOWNCAST(CWinThread, object);
    if (!thread) {
        delete object;
        return nullptr;
    }
    return startThread(thread, priority, stackSize, flags, security);
}

CWinThread* AfxGetThread() { return t_currentThread ? t_currentThread : AfxGetApp(); }
