/*
 * Wraps a rebar common control in a control bar so that a frame can lay it out like its other
 * bars. Create makes the outer window and then the rebar as its child; AddBar needs both and
 * inserts further windows as bands. The height belongs to the rebar: CalcFixedLayout reports it to
 * the frame, and WindowProc answers a height notification by asking the frame for a new layout.
 * OnSize then spreads the rebar over whatever area the bar was given.
 */
#include "platform/afx/bars/CReBar.h"

#include <algorithm>

#include "platform/afx/AfxRes.h"
#include "platform/afx/frame/CFrameWnd.h"
#include "platform/afx/gdi/CGdiObject.h"
#include "platform/win32/Windows.h"

IMPLEMENT_DYNAMIC(CReBar, CControlBar)

// clang-format off
BEGIN_MESSAGE_MAP(CReBar, CControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()
// clang-format on

namespace {
constexpr UINT kReBarCtrlId = 1;
} // namespace

CReBar::CReBar() {
    // The rebar draws its own edges; the bar adds none.
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

BOOL CReBar::Create(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    ASSERT(m_hWnd == nullptr);
    m_dwStyle = dwStyle & CBRS_ALL;
    LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                     reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_3DFACE + 1)));
    // CBRS_* bits share the DWORD with window styles. They are kept in m_dwStyle and masked out
    // here, or the window would be created with them as styles of its own.
    const DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (!CWnd::CreateEx(0, cls, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // The bar places the rebar; the rebar does not size itself to its parent.
    if (!m_wndReBar.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER |
                               dwCtrlStyle,
                           CRect(0, 0, 0, 0), this, kReBarCtrlId)) {
        // A failed Create leaves no half-made bar behind, and the frame is told of the bar only
        // after both windows exist.
        DestroyWindow();
        return FALSE;
    }
    AttachToFrame(pParentWnd);
    return TRUE;
}

BOOL CReBar::AddBar(CWnd* pBar, LPCSTR pszText, CBitmap* pbmp, DWORD dwStyle) {
    if (!m_wndReBar.m_hWnd || !pBar || !pBar->m_hWnd || pBar == this)
        return FALSE;
    CSize size;
    // A control bar is asked for its unstretched horizontal size. Other windows are taken at their
    // present size, so they should have their final size before they are added.
    if (auto* bar = DYNAMIC_DOWNCAST(CControlBar, pBar)) {
        size = bar->CalcFixedLayout(FALSE, TRUE);
    } else {
        CRect r;
        pBar->GetWindowRect(&r);
        size = CSize(r.Width(), r.Height());
    }
    REBARBANDINFO info{};
    info.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID;
    info.fStyle = dwStyle;
    info.hwndChild = pBar->m_hWnd;
    // Cut off at zero because a negative size would turn into a huge unsigned one.
    info.cxMinChild = static_cast<UINT>(std::max(0, size.cx));
    info.cyMinChild = static_cast<UINT>(std::max(0, size.cy));
    info.cx = info.cxMinChild;
    info.wID = static_cast<UINT>(pBar->GetDlgCtrlID());
    std::string text;
    if (pszText) {
        // lpText is a pointer to writable characters, hence the copy, which has to live until
        // InsertBand returns. Without a text the mask bit stays off and the band has no label.
        text = pszText;
        info.fMask |= RBBIM_TEXT;
        info.lpText = text.data();
    }
    if (pbmp && pbmp->GetSafeHandle()) {
        info.fMask |= RBBIM_BACKGROUND;
        info.hbmBack = static_cast<HBITMAP>(pbmp->GetSafeHandle());
    }
    // The index -1 appends the band after the existing ones.
    if (!m_wndReBar.InsertBand(static_cast<UINT>(-1), &info))
        return FALSE;
    // The rebar now holds the window: it no longer takes a part of the frame.
    if (pBar->IsKindOf(RUNTIME_CLASS(CControlBar)))
        pBar->ShowWindow(SW_SHOWNA);
    return TRUE;
}

CSize CReBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // Zero until Create has made the rebar.
    const int height = m_wndReBar.m_hWnd ? static_cast<int>(m_wndReBar.GetBarHeight()) : 0;
    CRect r;
    GetWindowRect(&r);
    if (bHorz)
        return CSize(bStretch ? 32767 : r.Width(), height);
    // The rebar's height is the thickness of the bar in both directions. Only the length depends
    // on bStretch, and without it the bar keeps its present one.
    return CSize(height, bStretch ? 32767 : r.Height());
}

void CReBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CReBar::OnSize(UINT nType, int cx, int cy) {
    CControlBar::OnSize(nType, cx, cy);
    // WM_SIZE can arrive while the outer window is being created, before its child exists.
    if (m_wndReBar.m_hWnd)
        m_wndReBar.MoveWindow(0, 0, cx, cy);
}

LRESULT CReBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && lParam) {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        // Notifications from other windows, and other codes from the rebar, go on to the base
        // class.
        if (hdr->hwndFrom == m_wndReBar.m_hWnd && hdr->code == RBN_HEIGHTCHANGE) {
            // The frame gives the bar its new height and the rest to the others.
            // A change during the frame's own layout waits for the next one.
            if (CFrameWnd* frame = GetDockingFrame()) {
                if (frame->m_bInRecalcLayout)
                    frame->DelayRecalcLayout();
                else
                    frame->RecalcLayout();
            }
            return 0;
        }
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}
