// The parts of CWnd that frames and control bars rest on.

#include "platform/afx/AfxPriv.h"
#include "platform/afx/frame/CFrameWnd.h"

// Each bar in the id range gets the same layout structure in z-order, so what one bar takes from
// the rectangle is gone for the next.
void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch) {
    AFX_SIZEPARENTPARAMS layout{};
    layout.bStretch = bStretch;
    // Null marks a query, otherwise it is this window, so a bar can tell the two passes apart.
    layout.hDWP = nFlag == reposQuery ? nullptr : this;
    if (lpRectClient)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    HWND leftOver = nullptr;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
        // Tested before the range, so a leftover child whose id lies inside it is not asked as a
        // bar.
        if (id == nIDLeftOver)
            leftOver = child;
        else if (id >= nIDFirst && id <= nIDLast)
            ::SendMessage(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    // A query ends here, before the leftover child could be moved.
    if (nFlag == reposQuery) {
        if (lpRectParam)
            *lpRectParam = layout.rect;
        return;
    }
    RECT rest = layout.rect;
    // lpRectParam holds margins here, not a rectangle: 0,0,400,300 with margins of 2 becomes
    // 2,2,398,298.
    if (nFlag == reposExtra && lpRectParam) {
        rest.left += lpRectParam->left;
        rest.top += lpRectParam->top;
        rest.right -= lpRectParam->right;
        rest.bottom -= lpRectParam->bottom;
    }
    if (leftOver) {
        RECT now{};
        ::GetWindowRect(leftOver, &now);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&now), 2);
        // Both rectangles are in client coordinates; an unchanged child is not resized.
        if (!::EqualRect(&now, &rest))
            ::SetWindowPos(leftOver, nullptr, rest.left, rest.top, rest.right - rest.left, rest.bottom - rest.top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The search starts at the parent, so a frame never answers itself.
CFrameWnd* CWnd::GetParentFrame() const {
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(h)))
            return frame;
        // A child's chain ends at its top-level window; an owned pop-up's
        // GetParent is its owner, which is not a parent.
        if (!(::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    return nullptr;
}
