/*
 * Keeps a separate list of window-procedure hooks for each thread and runs it as a chain.
 * callWindowProcHooks enters the newest hook alone; older ones run when that hook passes its own
 * handle to CallNextHookEx. As the list is thread-local, a hook can be removed or continued only
 * from the thread that set it.
 */
#include "platform/win32/message/Hooks.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/win32/ExceptionBarrier.h"

namespace {

struct Hook {
    HHOOK handle;
    HOOKPROC proc;
};

// Newest first. Held by pointer and freed when the last hook goes, not by a
// thread-local object's destructor: a library unloaded at process exit
// unhooks after the main thread's thread-local objects are destroyed.
thread_local std::vector<Hook>* t_hooks = nullptr;
// Shared by all threads, so handles differ between them: 0x20000, then 0x20004 and so on.
std::atomic<UINT_PTR> g_nextHook{0x20000};

} // namespace

namespace lyra {

void callWindowProcHooks(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool fromThisThread) {
    if (!t_hooks || t_hooks->empty())
        return;
    CWPSTRUCT cwp{lParam, wParam, message, hwnd};
    // Copied out first, because the hook may unhook itself while running, which can free the whole
    // list.
    const HOOKPROC proc = t_hooks->front().proc;
    lyra::guardResult(LRESULT{0},
                      [&] { return proc(HC_ACTION, fromThisThread ? 1 : 0, reinterpret_cast<LPARAM>(&cwp)); });
}

} // namespace lyra

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
    if (idHook != WH_CALLWNDPROC || !proc) {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    if (threadId != 0 && threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return nullptr;
    }
    const HHOOK handle = reinterpret_cast<HHOOK>(g_nextHook.fetch_add(4));
    if (!t_hooks)
        t_hooks = new std::vector<Hook>;
    t_hooks->insert(t_hooks->begin(), Hook{handle, proc});
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    auto it = t_hooks ? std::find_if(t_hooks->begin(), t_hooks->end(), [&](const Hook& h) { return h.handle == hook; })
                      : std::vector<Hook>::iterator();
    if (!t_hooks || it == t_hooks->end()) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    t_hooks->erase(it);
    if (t_hooks->empty()) {
        delete t_hooks;
        t_hooks = nullptr;
    }
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    if (!t_hooks)
        return 0;
    auto it = std::find_if(t_hooks->begin(), t_hooks->end(), [&](const Hook& h) { return h.handle == hook; });
    // With hooks C, B, A, newest first, passing B's handle calls A. Passing A's, or one already
    // removed, ends the chain with 0.
    if (it == t_hooks->end() || it + 1 == t_hooks->end())
        return 0;
    const HOOKPROC proc = (it + 1)->proc;
    return lyra::guardResult(LRESULT{0}, [&] { return proc(code, wParam, lParam); });
}
