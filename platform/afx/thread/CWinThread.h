#pragma once
// CWinThread: a thread of the class library. Either a worker that runs one
// function (AfxBeginThread with a function), or a thread object of a
// derived class that starts with InitInstance and then runs its message loop
// (Run) until WM_QUIT; its exit code is ExitInstance's answer. The thread
// runs in the module state of the code that started it.
//
// With m_bAutoDelete on (the default) the thread deletes its object when it
// ends; whoever turns it off deletes the object after the thread has ended
// (its exit code no longer STILL_ACTIVE, or WaitForSingleObject on
// m_hThread), and the handle stays readable until then.

#include "platform/afx/CCmdTarget.h"
#include "platform/win32/WinUser.h"
#include "platform/win32/thread/Threads.h"

class CWnd;

using AFX_THREADPROC = UINT (*)(LPVOID parameter);

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)

public:
    CWinThread();
    // A worker that runs proc(parameter); its answer is the exit code.
    CWinThread(AFX_THREADPROC proc, LPVOID parameter);
    // Closes the thread handle; the thread itself is not stopped.
    ~CWinThread() override;

    // Starts the thread (held until ResumeThread with CREATE_SUSPENDED).
    // Without CREATE_SUSPENDED and with auto-delete on, the object may be
    // gone before this returns TRUE.
    BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0, LPSECURITY_ATTRIBUTES security = nullptr);
    DWORD SuspendThread();
    DWORD ResumeThread();
    int GetThreadPriority();
    BOOL SetThreadPriority(int priority);
    operator HANDLE() const { return m_hThread; }

    virtual BOOL InitInstance();
    // The message loop: OnIdle while the queue is empty, PumpMessage for
    // each message; at WM_QUIT answers ExitInstance().
    virtual int Run();
    // The thread's look at a message before it is dispatched; TRUE takes it.
    // The base offers it to the class-library windows from its window up to
    // the main window (CWnd::WalkPreTranslateTree).
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Takes one message; FALSE at WM_QUIT.
    virtual BOOL PumpMessage();
    // count counts the calls since the last message; answer TRUE for more
    // idle calls. The base sends WM_IDLEUPDATECMDUI to the main window at
    // 0 and frees the temporary window objects at 1.
    virtual BOOL OnIdle(LONG count);
    // The exit code; the base answers WM_QUIT's code.
    virtual int ExitInstance();
    // At the thread's end: deletes the object when auto-delete is on.
    virtual void Delete();
    virtual CWnd* GetMainWnd();

    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;
    BOOL m_bAutoDelete = TRUE;
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    MSG m_msgCur{};
    LPVOID m_pThreadParams = nullptr;
    AFX_THREADPROC m_pfnThreadProc = nullptr;
};

// Start a thread at a priority: a worker running proc(parameter), or an
// object of a class derived from CWinThread, made by its run-time class.
// Null when the object or the thread cannot be made.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID parameter, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD flags = 0, LPSECURITY_ATTRIBUTES security = nullptr);
CWinThread* AfxBeginThread(const CRuntimeClass* threadClass, int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0,
                           DWORD flags = 0, LPSECURITY_ATTRIBUTES security = nullptr);

// The calling thread's CWinThread: the one started for it, else the
// current module's application object (which stands for the thread that
// loaded the module).
CWinThread* AfxGetThread();
