#include "framework/frame/CTbMiniDockFrameWnd.h"

#include "platform/afx/AfxRes.h"
#include "platform/afx/menu/CMenu.h"

IMPLEMENT_DYNCREATE(CTbMiniDockFrameWnd, CMiniDockFrameWnd)

// Closing hides the bars, as the base does.
// clang-format off
BEGIN_MESSAGE_MAP(CTbMiniDockFrameWnd, CMiniDockFrameWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()
// clang-format on

DWORD CTbMiniDockFrameWnd::StyleFor(DWORD dwBarStyle, BOOL caption) {
    if (caption)
        return kCaptionStyle;
    return (dwBarStyle & CBRS_SIZE_DYNAMIC) ? kBorderDynamicStyle : kBorderStyle;
}

BOOL CTbMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle, BOOL caption) {
    // Nothing is laid out before a bar is in it.
    m_bInRecalcLayout = TRUE;
    // Empty until the bar's layout sizes it.
    const BOOL created =
        CMiniFrameWnd::CreateEx(0, nullptr, "", StyleFor(dwBarStyle, caption), CRect(0, 0, 0, 0), pParent);
    m_bInRecalcLayout = FALSE;
    if (!created)
        return FALSE;
    if (caption) {
        if (CMenu* menu = GetSystemMenu(FALSE)) {
            menu->DeleteMenu(SC_SIZE, MF_BYCOMMAND);
            CString hide;
            if (hide.LoadString(AFX_IDS_HIDE)) {
                menu->DeleteMenu(SC_CLOSE, MF_BYCOMMAND);
                menu->AppendMenu(MF_STRING | MF_ENABLED, SC_CLOSE, hide);
            }
        }
    }
    // Made in the bars' frame, so that it knows its dock site, then moved in.
    const DWORD dockStyle =
        ((dwBarStyle & CBRS_ORIENT_VERT) ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP) | (dwBarStyle & CBRS_FLOAT_MULTI);
    if (!m_wndDockBar.Create(pParent, WS_CHILD | WS_VISIBLE | dockStyle, AFX_IDW_DOCKBAR_FLOAT))
        return FALSE;
    m_wndDockBar.SetParent(this);
    return TRUE;
}
