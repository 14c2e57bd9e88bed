/*
 * Gives a bar its place, its frame area and its message routing inside a frame window.
 * AttachToFrame enters the bar in the frame's list; OnDestroy takes it out again and leaves the
 * dock bar. During layout, OnSizeParent gets a size from the Calc functions and cuts it from the
 * rectangle passed along in the message. CalcInsideRect supplies the border and gripper widths
 * both to the fixed size and to the client area. m_dwStyle and m_pDockBar decide orientation,
 * floating state and gripper, and presses outside the bar's items go to the docking context.
 */
#include "platform/afx/bars/CControlBar.h"

#include <algorithm>

#include "platform/afx/AfxPriv.h"
#include "platform/afx/bars/BarLayout.h"
#include "platform/afx/bars/CDockBar.h"
#include "platform/afx/bars/CDockContext.h"
#include "platform/afx/frame/CFrameWnd.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

namespace {

// The gripper: two raised lines along the bar's start, this wide in all.
constexpr int kGripperWidth = 6;
constexpr LONG kStretchLength = 32767;

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSizeMessage)
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() {
    delete m_pDockContext;
    m_pDockContext = nullptr;
}

void CControlBar::PostNcDestroy() {
    // A bar with this flag must have been made with new, and nothing may touch the object after
    // this call.
    if (m_bAutoDelete)
        delete this;
}

void CControlBar::AttachToFrame(CWnd* pParentWnd) {
    CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, pParentWnd);
    if (!frame && pParentWnd)
        frame = pParentWnd->GetParentFrame();
    m_pDockSite = frame;
    // An owner chosen earlier through SetOwner is kept.
    if (!m_hWndOwner && pParentWnd)
        m_hWndOwner = pParentWnd->m_hWnd;
    // Dock bars get a dock site as well but stay out of the frame's list.
    if (frame && !m_bDockBar)
        frame->m_listControlBars.AddTail(this);
}

void CControlBar::OnDestroy() {
    if (m_pDockBar) {
        CDockBar* dockBar = m_pDockBar;
        // Cleared before the call, so that code reached from RemoveControlBar already sees a bar
        // that is neither docked nor floating.
        m_pDockBar = nullptr;
        dockBar->RemoveControlBar(this);
    }
    if (m_pDockSite) {
        if (POSITION pos = m_pDockSite->m_listControlBars.Find(this))
            m_pDockSite->m_listControlBars.RemoveAt(pos);
        m_pDockSite = nullptr;
    }
    CWnd::OnDestroy();
}

CWnd* CControlBar::GetOwner() const {
    // The owner is held as a window handle, not a pointer, so one that no longer names a window
    // can be noticed here and the parent used instead.
    if (m_hWndOwner && ::IsWindow(m_hWndOwner))
        return CWnd::FromHandle(m_hWndOwner);
    return GetParent();
}

// ---- style and state ------------------------------------------------------------------------------

void CControlBar::SetBarStyle(DWORD dwStyle) {
    // An unchanged style returns early and spares the frame recalculation. The call below neither
    // moves nor sizes the bar, so a new alignment takes effect only when OnSizeParent next places
    // it.
    if (m_dwStyle == dwStyle)
        return;
    m_dwStyle = dwStyle;
    // Borders and the gripper live in the frame area.
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

CRect CControlBar::GetBorders() const {
    // Four separate widths packed into a CRect, not a rectangle: its Width() and Height() mean
    // nothing here.
    return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder);
}

BOOL CControlBar::IsFloating() const { return m_pDockBar && m_pDockBar->m_bFloating; }

BOOL CControlBar::IsVisible() const {
    // A waiting request outranks the window's present state, so callers see what the bar is about
    // to be.
    if (m_nPendingShow)
        return m_nPendingShow == SW_SHOW + 1;
    return (GetStyle() & WS_VISIBLE) != 0;
}

// The added 1 keeps a request to hide apart from no request: SW_HIDE is 0 and is stored as 1,
// SW_SHOW is 5 and is stored as 6.
void CControlBar::DelayShow(BOOL bShow) { m_nPendingShow = (bShow ? SW_SHOW : SW_HIDE) + 1; }

CFrameWnd* CControlBar::GetDockingFrame() const {
    // While floating, the frame is the parent of the dock bar that holds this bar; m_pDockSite
    // still names the frame the bar was attached to.
    if (m_pDockBar && m_pDockBar->m_bFloating)
        return DYNAMIC_DOWNCAST(CFrameWnd, m_pDockBar->GetParent());
    return m_pDockSite;
}

BOOL CControlBar::HasGripper() const { return (m_dwStyle & CBRS_GRIPPER) && !IsFloating(); }

void CControlBar::EnableDocking(DWORD dwDockStyle) {
    m_dwDockStyle = dwDockStyle;
    // The context is made once and kept until the destructor; later calls change only the
    // permitted sides.
    if (!m_pDockContext)
        m_pDockContext = new CDockContext(this);
}

// ---- layout ---------------------------------------------------------------------------------------------

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
    const DWORD style = m_dwStyle;
    if (style & CBRS_BORDER_LEFT)
        rect.left += 1;
    if (style & CBRS_BORDER_TOP)
        rect.top += 1;
    if (style & CBRS_BORDER_RIGHT)
        rect.right -= 1;
    if (style & CBRS_BORDER_BOTTOM)
        rect.bottom -= 1;
    // The gripper sits at the start of the bar's length.
    const int gripper = HasGripper() ? kGripperWidth : 0;
    // The four border widths are named for a horizontal bar and turn with it: on a vertical one
    // the left border and gripper go to the top, and the top border goes to the left. The
    // one-pixel CBRS_BORDER lines above do not turn, as they name real sides.
    if (bHorz) {
        rect.left += m_cxLeftBorder + gripper;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
    } else {
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder + gripper;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
    }
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // The borders alone; along a side as long as the frame when stretched.
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, bHorz);
    // Insetting an empty rectangle gives negative extents whose negation is the room the borders
    // need. With the default borders 6, 2, 2, 2 and no lines or gripper, a horizontal bar gets (6,
    // 2, -2, -2) and so the size 8 by 4.
    CSize size(-inside.Width(), -inside.Height());
    if (bStretch) {
        if (bHorz)
            size.cx = kStretchLength;
        else
            size.cy = kStretchLength;
    }
    return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD dwMode) {
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // Carried out before the visibility test below, so that a bar just shown takes its space in
    // this same pass and one just hidden gives it up. Without hDWP the pass only measures, and the
    // request stays waiting.
    if (m_nPendingShow && layout->hDWP) {
        ::ShowWindow(m_hWnd, m_nPendingShow - 1 == SW_SHOW ? SW_SHOWNA : SW_HIDE);
        m_nPendingShow = 0;
    }
    if (!(GetStyle() & WS_VISIBLE) || !(m_dwStyle & CBRS_ALIGN_ANY))
        return 0;
    const BOOL horz = IsHorizontal();
    // Orientation and stretching reach the dynamic layout as mode bits and the fixed layout as
    // arguments; the base CalcDynamicLayout turns the bits back, so both ways give the same size
    // there.
    DWORD mode = horz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK;
    if (layout->bStretch)
        mode |= LM_STRETCH;
    const CSize size =
        (m_dwStyle & CBRS_SIZE_DYNAMIC) ? CalcDynamicLayout(-1, mode) : CalcFixedLayout(layout->bStretch, horz);
    const RECT taken = lyra::afx::takeBarSpace(layout->rect, m_dwStyle, size);
    if (horz)
        layout->sizeTotal.cy += taken.bottom - taken.top;
    else
        layout->sizeTotal.cx += taken.right - taken.left;
    // Thicknesses add up across the frame while lengths do not: two top bars 30 and 20 high over a
    // width of 400 total 400 by 50.
    layout->sizeTotal.cx = std::max(layout->sizeTotal.cx, taken.right - taken.left);
    layout->sizeTotal.cy = std::max(layout->sizeTotal.cy, taken.bottom - taken.top);
    if (layout->hDWP) {
        CRect now;
        GetWindowRect(&now);
        if (CWnd* parent = GetParent())
            parent->ScreenToClient(&now);
        // Both rectangles are in the parent's client coordinates by now. A bar already in place is
        // left alone, which avoids needless moves and repainting. hDWP serves only as the sign
        // that bars should really move.
        if (!::EqualRect(&now, &taken))
            ::SetWindowPos(m_hWnd, nullptr, taken.left, taken.top, taken.right - taken.left, taken.bottom - taken.top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    CFrameWnd* target = DYNAMIC_DOWNCAST(CFrameWnd, GetOwner());
    if (!target)
        target = m_pDockSite;
    if (target)
        OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
    return 0;
}

// ---- the frame area: borders and gripper -----------------------------------------------------------

LRESULT CControlBar::OnNcCalcSizeMessage(WPARAM, LPARAM lParam) {
    auto* rect = reinterpret_cast<RECT*>(lParam);
    if (!rect)
        return 0;
    CRect client(*rect);
    CRect inside(0, 0, 0, 0);
    // A floating bar is inset as a horizontal one, whatever its alignment bits say. The insets on
    // the right and bottom are negative, hence the additions; a window of 100 by 30 with the
    // default borders alone gets the client area (6, 2, 98, 28).
    CalcInsideRect(inside, IsHorizontal() || IsFloating());
    client.left += inside.left;
    client.top += inside.top;
    client.right += inside.right;
    client.bottom += inside.bottom;
    // A window smaller than its borders ends up with an empty client area instead of an inverted
    // one.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    *rect = client;
    return 0;
}

LRESULT CControlBar::OnNcHitTest(CPoint) {
    // The borders and the gripper are the bar's to handle, as client clicks.
    return HTCLIENT;
}

void CControlBar::OnNcPaint() {
    HDC dc = ::GetWindowDC(m_hWnd);
    if (!dc)
        return;
    CRect window;
    GetWindowRect(&window);
    CRect rect(0, 0, window.Width(), window.Height());
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    // A window DC has its origin at the window's top-left corner, so the client rectangle goes
    // through screen coordinates to be made relative to that corner.
    client.OffsetRect(-window.left, -window.top);
    // The frame area only: the client draws itself.
    ::ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    ::FillRect(dc, &rect, ::GetSysColorBrush(COLOR_3DFACE));
    DrawBorders(dc, rect);
    if (HasGripper())
        DrawGripper(dc, rect);
    ::ReleaseDC(m_hWnd, dc);
}

void CControlBar::DrawBorders(HDC dc, CRect& rect) {
    const HBRUSH shadow = ::GetSysColorBrush(COLOR_3DSHADOW);
    const HBRUSH light = ::GetSysColorBrush(COLOR_3DHILIGHT);
    auto line = [&](int l, int t, int r, int b, HBRUSH brush) {
        RECT edge{l, t, r, b};
        ::FillRect(dc, &edge, brush);
    };
    // The shadow sides are drawn after the light ones and so own the two corners where they cross,
    // top right and bottom left.
    if (m_dwStyle & CBRS_BORDER_TOP)
        line(rect.left, rect.top, rect.right, rect.top + 1, light);
    if (m_dwStyle & CBRS_BORDER_LEFT)
        line(rect.left, rect.top, rect.left + 1, rect.bottom, light);
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        line(rect.left, rect.bottom - 1, rect.right, rect.bottom, shadow);
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        line(rect.right - 1, rect.top, rect.right, rect.bottom, shadow);
}

void CControlBar::DrawGripper(HDC dc, const CRect& rect) {
    // Two raised bars across the bar's thickness, at its start.
    const bool horz = IsHorizontal();
    // Each grip is 2 pixels wide with a gap of 1: they cover offsets 2 to 3 and 5 to 6 from the
    // bar's start.
    for (int i = 0; i < 2; ++i) {
        RECT grip;
        if (horz)
            grip = RECT{rect.left + 2 + i * 3, rect.top + 3, rect.left + 4 + i * 3, rect.bottom - 3};
        else
            grip = RECT{rect.left + 3, rect.top + 2 + i * 3, rect.right - 3, rect.top + 4 + i * 3};
        ::DrawEdge(dc, &grip, BDR_RAISEDINNER, BF_RECT);
    }
}

LRESULT CControlBar::OnEraseBackground(WPARAM wParam, LPARAM) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    if (!dc)
        return FALSE;
    CRect rect;
    GetClientRect(&rect);
    ::FillRect(dc, &rect, ::GetSysColorBrush(COLOR_3DFACE));
    return TRUE;
}

// ---- the docking drag -----------------------------------------------------------------------------------

BOOL CControlBar::HitTestItem(CPoint) const { return FALSE; }

void CControlBar::OnLButtonDown(UINT nFlags, CPoint point) {
    // HitTestItem wants client coordinates, so the test comes before the conversion to the screen
    // coordinates handed to StartDrag. Once the context takes the press, CWnd does not see it.
    if (m_pDockContext && !HitTestItem(point)) {
        ClientToScreen(&point);
        m_pDockContext->StartDrag(point);
        return;
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CControlBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (m_pDockContext && !HitTestItem(point)) {
        m_pDockContext->ToggleDocking();
        return;
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}

// ---- what the bar's controls send ------------------------------------------------------------------------

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM: {
        // The bar's own handlers first; the rest is the owner's.
        LRESULT result = 0;
        if (OnWndMsg(message, wParam, lParam, &result))
            return result;
        // A bar that is its own owner must not send to itself: the message would come straight
        // back here without end. With no other owner it falls through to the default handling.
        if (CWnd* owner = GetOwner(); owner && owner->m_hWnd != m_hWnd)
            return owner->SendMessage(message, wParam, lParam);
        break;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
