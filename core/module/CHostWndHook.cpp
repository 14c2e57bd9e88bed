/*
 * Forwards activation and settings changes of a page's surrounding window to the page. HookProc
 * runs for messages sent on the hooked thread and finds the single hook object through g_hook;
 * OnMessageSent then looks up the receiving window among those recorded by Register. What matches
 * is posted, so the page handles it from its queue and not inside the host's send.
 */
#include "core/module/CHostWndHook.h"

namespace {

// The module's hook object; the hook procedure has no other way to find it.
CHostWndHook* g_hook = nullptr;

} // namespace

CHostWndHook::CHostWndHook() {
    ASSERT(g_hook == nullptr);
    g_hook = this;
    m_hHook = SetWindowsHookEx(WH_CALLWNDPROC, &CHostWndHook::HookProc, nullptr, GetCurrentThreadId());
}

CHostWndHook::~CHostWndHook() {
    if (m_hHook)
        UnhookWindowsHookEx(m_hHook);
    m_hHook = nullptr;
    m_pages.RemoveAll();
    g_hook = nullptr;
}

void CHostWndHook::Register(HWND page) {
    const HWND parent = GetParent(page);
    const HWND grandparent = GetParent(parent);
    // A host that puts the page straight into its top-level window: that
    // window is the one that is activated.
    m_pages.AddTail(Entry{page, grandparent ? grandparent : parent});
}

void CHostWndHook::Unregister(HWND page) {
    for (POSITION pos = m_pages.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the position of the entry being tested is kept for RemoveAt.
        const POSITION at = pos;
        if (m_pages.GetNext(pos).page == page) {
            m_pages.RemoveAt(at);
            return;
        }
    }
}

LRESULT CHostWndHook::HookProc(int code, WPARAM wParam, LPARAM lParam) {
    CHostWndHook* hook = g_hook;
    if (hook && code >= 0 && lParam)
        hook->OnMessageSent(*reinterpret_cast<const CWPSTRUCT*>(lParam));
    return CallNextHookEx(hook ? hook->m_hHook : nullptr, code, wParam, lParam);
}

void CHostWndHook::OnMessageSent(const CWPSTRUCT& sent) {
    if (sent.message != WM_ACTIVATE && sent.message != WM_SETTINGCHANGE)
        return;
    for (POSITION pos = m_pages.GetHeadPosition(); pos;) {
        const Entry& e = m_pages.GetNext(pos);
        if (e.grandparent != sent.hwnd)
            continue;
        if (IsWindow(e.page)) {
            // Posted first, so the page refreshes its colours before it handles WM_SETTINGCHANGE
            // itself.
            if (sent.message == WM_SETTINGCHANGE)
                PostMessage(e.page, WM_SYSCOLORCHANGE, 0, 0);
            PostMessage(e.page, sent.message, sent.wParam, sent.lParam);
        }
        return;
    }
}
