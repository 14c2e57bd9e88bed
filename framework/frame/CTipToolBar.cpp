#include "framework/frame/CTipToolBar.h"

#include "framework/frame/CTipText.h"

// clang-format off
BEGIN_MESSAGE_MAP(CTipToolBar, CToolBar)
    ON_WM_NCHITTEST()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()
// clang-format on

LRESULT CTipToolBar::OnNcHitTest(CPoint point) {
    if (!m_bTipsCreated)
        CreateTips();
    return CToolBar::OnNcHitTest(point);
}

void CTipToolBar::CreateTips() {
    // Without a tooltip the bar just hit-tests as a toolbar; it tries again
    // at the next hit test.
    if (!m_wndToolTip.Create(this))
        return;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        CRect rect;
        GetItemRect(i, &rect);
        CTipText tip;
        tip.LoadString(GetItemID(i));
        // The bar relays its moves, so the tooltip need not watch the bar.
        TOOLINFO info{};
        info.cbSize = sizeof info;
        info.hwnd = m_hWnd;
        info.uId = static_cast<UINT_PTR>(i) + 1;
        info.rect = rect;
        info.lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(tip));
        m_wndToolTip.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
    }
    m_wndToolTip.SetDelayTime(kTipDelayMs);
    m_wndToolTip.Activate(TRUE);
    m_bTipsCreated = TRUE;
}

void CTipToolBar::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_wndToolTip.m_hWnd) {
        MSG msg{};
        msg.hwnd = m_hWnd;
        msg.message = WM_MOUSEMOVE;
        msg.wParam = nFlags;
        msg.lParam = MAKELPARAM(point.x, point.y);
        msg.time = 0;
        msg.pt = point;
        m_wndToolTip.RelayEvent(&msg);
    }
    CToolBar::OnMouseMove(nFlags, point);
}
