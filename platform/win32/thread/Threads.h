#pragma once
// Threads and waiting on them. A thread handle stays valid, and its exit
// code readable, until CloseHandle, however long ago the thread ended; the
// thread object goes when its last handle is closed and it has ended.
//
// Waits run in real time in both clock modes, as Sleep does: a thread that
// waits for another must get on even while a test holds the clock still.
// Priorities are kept as given; THREAD_PRIORITY_IDLE also makes the system
// schedule the thread only when nothing else wants the processor. The stack
// size is the system's default whatever is asked for, and a running thread
// cannot be suspended (SuspendThread works only before it first runs).

#include "platform/win32/WinError.h"

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
// The exit code of a thread that has not ended.
constexpr DWORD STILL_ACTIVE = 259;

constexpr DWORD CREATE_SUSPENDED = 0x00000004;

constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

// Starts routine(parameter) on a new thread, held back until ResumeThread
// with CREATE_SUSPENDED. The thread's id is known before this returns.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize, LPTHREAD_START_ROUTINE routine, LPVOID parameter,
                    DWORD flags, LPDWORD threadId);
// Answer the suspend count before the call, (DWORD)-1 on failure.
DWORD ResumeThread(HANDLE thread);
DWORD SuspendThread(HANDLE thread);
// STILL_ACTIVE while the thread runs (or has not started), then what its
// routine returned.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
DWORD GetThreadId(HANDLE thread);
// A handle that always means the calling thread; it need not be closed.
HANDLE GetCurrentThread();

// WAIT_OBJECT_0 when the thread has ended, WAIT_TIMEOUT when the time ran out
// first, WAIT_FAILED for a handle that is not a thread's.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL CloseHandle(HANDLE handle);
