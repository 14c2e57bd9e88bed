#pragma once
// Tells property-page windows of activation and settings changes of the host
// window around them, which a child window is not told of. One per module,
// owned by the application object; it hooks the messages sent on the thread
// that creates it (WH_CALLWNDPROC). Pages register when their window exists
// and unregister when it is destroyed, on that same thread.

#include "platform/afx/collections/ListCore.h"
#include "platform/win32/WinUser.h"

class CHostWndHook {
public:
    // Installs the hook for the calling thread; GetHook() is null when the
    // system refused it.
    CHostWndHook();
    // Removes the hook when installed, then empties the list.
    ~CHostWndHook();
    CHostWndHook(const CHostWndHook&) = delete;
    CHostWndHook& operator=(const CHostWndHook&) = delete;

    // Appends {page, GetParent(GetParent(page))}, the grandparent taken now;
    // the parent when the page has no grandparent (it sits straight in the
    // host's top-level window).
    void Register(HWND page);
    // Removes the first entry of page; nothing when there is none.
    void Unregister(HWND page);

    HHOOK GetHook() const { return m_hHook; }
    INT_PTR GetPageCount() const { return m_pages.GetCount(); }
    // The list's memory: no blocks once the last page went.
    INT_PTR GetAllocatedBlockCount() const { return m_pages.GetAllocatedBlockCount(); }

private:
    struct Entry {
        HWND page = nullptr;
        HWND grandparent = nullptr;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    static LRESULT HookProc(int code, WPARAM wParam, LPARAM lParam);
    void OnMessageSent(const CWPSTRUCT& sent);

    HHOOK m_hHook = nullptr;
    lyra::afx::ListCore<Entry> m_pages{10};
};
