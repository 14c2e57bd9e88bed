/*
 * Creates a tooltip along with the combo box and feeds it the mouse messages the box receives.
 * WindowProc relays a message before the base handles it, and only once the tooltip has a window,
 * so messages that arrive during creation go straight to the base.
 */
#include "framework/frame/CTipComboBox.h"

#include "platform/afx/CString.h"

// clang-format off
BEGIN_MESSAGE_MAP(CTipComboBox, CComboBox)
    ON_WM_CREATE()
END_MESSAGE_MAP()
// clang-format on

int CTipComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CComboBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Without a tooltip the box works as before.
    if (m_wndToolTip.Create(this)) {
        CString text;
        text.LoadString(static_cast<UINT>(GetDlgCtrlID()));
        TOOLINFO info{};
        info.cbSize = sizeof info;
        // With TTF_IDISHWND, uId is a window handle and the tool covers that whole window, so no
        // rectangle is needed.
        info.uFlags = TTF_IDISHWND;
        info.hwnd = m_hWnd;
        info.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
        info.lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(text));
        m_wndToolTip.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
        m_wndToolTip.Activate(TRUE);
    }
    return 0;
}

LRESULT CTipComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_MOUSEMOVE && message <= 0x208 && message != WM_LBUTTONDBLCLK && message != WM_RBUTTONDBLCLK &&
        m_wndToolTip.m_hWnd) {
        MSG msg{};
        msg.hwnd = m_hWnd;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        m_wndToolTip.RelayEvent(&msg);
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}
