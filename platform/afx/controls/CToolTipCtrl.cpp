/*
 * Manages a tooltip window and the tools registered with it. A tool is identified by a window and
 * an id, which ToolFor turns into the TOOLINFO record; adding, deleting, moving and text calls
 * start from that record and send it in a TTM_ message. Later calls must therefore give the same
 * window and id as AddTool did.
 */
#include "platform/afx/controls/CToolTipCtrl.h"

#include "platform/afx/AfxModuleState.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    // A tooltip is a popup, not a child, so the parent only serves as its owner and may be null.
    return CreateEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr);
}

// Builds the identity part of the record, leaving the rest zero. pWnd is dereferenced, so it must
// not be null.
TOOLINFO CToolTipCtrl::ToolFor(CWnd* pWnd, UINT_PTR nIDTool) const {
    TOOLINFO info{};
    info.cbSize = sizeof info;
    info.hwnd = pWnd->m_hWnd;
    // Id 0 stands for the whole window: uId then holds the window handle, and TTF_IDISHWND tells
    // the control to read it so. Any other id is kept as a number, so one window can have several
    // tools, such as ids 1 and 2 for two rectangles.
    if (nIDTool == 0) {
        info.uFlags = TTF_IDISHWND;
        info.uId = reinterpret_cast<UINT_PTR>(pWnd->m_hWnd);
    } else {
        info.uId = nIDTool;
    }
    return info;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    TOOLINFO info = ToolFor(pWnd, nIDTool);
    // The tooltip watches the tool's window itself; a tool with an id is a
    // rectangle of it, the whole client area unless given.
    info.uFlags |= TTF_SUBCLASS;
    if (nIDTool != 0) {
        if (lpRectTool)
            info.rect = *lpRectTool;
        else
            ::GetClientRect(pWnd->m_hWnd, &info.rect);
    }
    // The cast is needed only because the record's field is not const; the control reads the text
    // when adding a tool.
    info.lpszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    TOOLINFO info = ToolFor(pWnd, nIDTool);
    info.uFlags |= TTF_SUBCLASS;
    if (nIDTool != 0) {
        if (lpRectTool)
            info.rect = *lpRectTool;
        else
            ::GetClientRect(pWnd->m_hWnd, &info.rect);
    }
    // hinst and a resource id in place of a pointer make the control take the text from that
    // module's string table.
    info.hinst = AfxGetResourceHandle();
    info.lpszText = const_cast<LPSTR>(MAKEINTRESOURCE(nIDText));
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO info = ToolFor(pWnd, nIDTool);
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
    TOOLINFO info = ToolFor(pWnd, nIDTool);
    // lpRect is required here, unlike in AddTool, and is in client coordinates of pWnd. It matters
    // only for tools with an id, as the others cover their whole window.
    info.rect = *lpRect;
    SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO info = ToolFor(pWnd, nIDTool);
    info.lpszText = const_cast<LPSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const {
    TOOLINFO info = ToolFor(pWnd, nIDTool);
    constexpr int kRoom = 1024;
    info.lpszText = str.GetBuffer(kRoom);
    // Ends the buffer at once, so an unknown tool, for which nothing is written, gives an empty
    // string.
    info.lpszText[0] = '\0';
    // The count includes the terminator: GetBuffer(1024) has room for 1024 characters and the zero
    // after them, hence 1025.
    SendMessage(TTM_GETTEXT, kRoom + 1, reinterpret_cast<LPARAM>(&info));
    // Sets the string's length from the terminator; until then str must not be used otherwise.
    str.ReleaseBuffer();
}

int CToolTipCtrl::GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
void CToolTipCtrl::Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(bActivate)); }
// Sets the initial, display and reshow delays together, in proportion to nDelay milliseconds.
void CToolTipCtrl::SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, nDelay); }
// dwDuration is the TTDT_ code that picks the delay to set, and iTime is its length in
// milliseconds.
void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime) { SendMessage(TTM_SETDELAYTIME, dwDuration, iTime); }
// Text wider than iWidth pixels is broken into lines; -1 removes the limit. The previous width is
// answered.
int CToolTipCtrl::SetMaxTipWidth(int iWidth) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth)); }
// Tools added through AddTool carry TTF_SUBCLASS, so the control already sees their mouse messages
// without this call.
void CToolTipCtrl::RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }
void CToolTipCtrl::Pop() { SendMessage(TTM_POP); }
void CToolTipCtrl::Update() { SendMessage(TTM_UPDATE); }
