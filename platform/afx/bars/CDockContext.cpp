/*
 * Runs a mouse drag for one bar in a message loop of its own. StartDrag prepares four outlines,
 * Track feeds mouse and key messages to Move and OnKey, and these ask CanDock again and have
 * DrawFocusRect redraw. EndDrag removes the outline, then docks or floats the bar through the
 * frame and stores the place for ToggleDocking. Since outlines are inverted onto the screen, each
 * must be erased with the very rectangle and thickness it was drawn with, which m_rectLast,
 * m_nLastThickness and m_bOutlineShown keep.
 */
#include "platform/afx/bars/CDockContext.h"

#include <vector>

#include "platform/afx/AfxRes.h"
#include "platform/afx/bars/BarLayout.h"
#include "platform/afx/bars/CControlBar.h"
#include "platform/afx/bars/CDockBar.h"
#include "platform/afx/bars/CMiniDockFrameWnd.h"
#include "platform/afx/frame/CFrameWnd.h"

namespace {

constexpr int kDockOutline = 1;
constexpr int kFloatOutline = 3;

// The sides in the order their dock bars take a drop.
constexpr struct {
    DWORD align;
    UINT id;
} kSides[] = {
    {CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP},
    {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
    {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
    {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT},
};

// A checkerboard brush, so the outline shows on any background.
HBRUSH halftoneBrush() {
    // Made on first use and then kept for later outlines. The brush does not need the bitmap once
    // it is made, so the bitmap can be deleted right away.
    static HBRUSH brush = [] {
        static const WORD pattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
        HBITMAP bitmap = ::CreateBitmap(8, 8, 1, 1, pattern);
        HBRUSH made = ::CreatePatternBrush(bitmap);
        ::DeleteObject(bitmap);
        return made;
    }();
    return brush;
}

// Inverts a frame of the given thickness on the screen; doing it twice
// leaves the screen as it was.
void invertFrame(const CRect& rect, int thickness) {
    // DCX_LOCKWINDOWUPDATE allows drawing even while LockWindowUpdate holds back other output.
    HDC dc = ::GetDCEx(nullptr, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    if (!dc)
        return;
    HGDIOBJ old = ::SelectObject(dc, halftoneBrush());
    const int w = rect.Width(), h = rect.Height();
    // Opposite strips must not overlap, because a part inverted twice disappears. A 10 by 4
    // rectangle with thickness 3 is therefore drawn with 2, and an empty one gives 0 and draws
    // nothing. The side strips leave out the corners for the same reason.
    const int t = std::min({thickness, w / 2, h / 2});
    if (t > 0) {
        ::PatBlt(dc, rect.left, rect.top, w, t, PATINVERT);
        ::PatBlt(dc, rect.left, rect.bottom - t, w, t, PATINVERT);
        ::PatBlt(dc, rect.left, rect.top + t, t, h - 2 * t, PATINVERT);
        ::PatBlt(dc, rect.right - t, rect.top + t, t, h - 2 * t, PATINVERT);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
}

} // namespace

CDockContext::CDockContext(CControlBar* pBar) : m_pBar(pBar), m_pDockSite(pBar->m_pDockSite) {}

// An outline still showing would stay on the screen once the rectangle needed to erase it is gone.
CDockContext::~CDockContext() { DrawFocusRect(TRUE); }

void CDockContext::CalcFloatingOutline(CRect& rect) const {
    // As a floating frame would hold the bar (CMiniDockFrameWnd's style).
    ::AdjustWindowRectEx(&rect, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_TOOLWINDOW);
}

BOOL CDockContext::FloatsVertically() const {
    // A dynamically sized bar uses the horizontal floating outline whatever Shift says.
    if (m_dwStyle & CBRS_SIZE_DYNAMIC)
        return FALSE;
    const BOOL horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    return horz ? m_bFlip : !m_bFlip;
}

void CDockContext::StartDrag(CPoint pt) {
    // The frame is read again because the bar may have been given another one since the
    // constructor ran. Without a frame there is no drag, and m_bDragging turns away a second start
    // while the loop runs.
    m_pDockSite = m_pBar->m_pDockSite;
    if (!m_pDockSite || m_bDragging)
        return;
    m_dwDockStyle = m_pBar->m_dwDockStyle;
    m_dwStyle = m_pBar->m_dwStyle;
    m_bFlip = FALSE;
    // A negative key state means the key is down. Later changes arrive through OnKey.
    m_bForceFrame = ::GetKeyState(VK_CONTROL) < 0;
    m_bDragging = TRUE;
    m_ptLast = pt;

    CRect rect;
    m_pBar->GetWindowRect(&rect);
    const CPoint offset(pt.x - rect.left, pt.y - rect.top);
    const CSize horz = m_pBar->CalcFixedLayout(FALSE, TRUE);
    const CSize vert = m_pBar->CalcFixedLayout(FALSE, FALSE);
    // The outline for the bar's present orientation starts on the bar itself. The other has a
    // different shape, so it is placed from the point where the bar was taken and that point's
    // offset in the bar.
    if (m_dwStyle & CBRS_ORIENT_HORZ) {
        m_rectDragHorz = CRect(rect.TopLeft(), horz);
        m_rectDragVert = lyra::afx::outlineAround(pt, offset, vert);
    } else {
        m_rectDragVert = CRect(rect.TopLeft(), vert);
        m_rectDragHorz = lyra::afx::outlineAround(pt, offset, horz);
    }
    m_rectFrameDragHorz = m_rectDragHorz;
    m_rectFrameDragVert = m_rectDragVert;
    CalcFloatingOutline(m_rectFrameDragHorz);
    CalcFloatingOutline(m_rectFrameDragVert);
    // A floating bar's outline starts where its frame is.
    if (m_pBar->IsFloating()) {
        CRect frame;
        m_pBar->GetDockingFrame()->GetWindowRect(&frame);
        // A reference, so the shift lands in the member. Only the outline that would show for the
        // floating bar is moved onto its frame.
        CRect& same = FloatsVertically() ? m_rectFrameDragVert : m_rectFrameDragHorz;
        same.OffsetRect(frame.left - same.left, frame.top - same.top);
    }
    m_dwOverDockStyle = m_bForceFrame ? 0 : CanDock();
    DrawFocusRect();
    Track();
}

BOOL CDockContext::Track() {
    HWND bar = m_pBar->m_hWnd;
    // Someone else's drag or menu is running: no drag.
    if (::GetCapture() != nullptr) {
        // Erases the outline StartDrag has just drawn and clears m_bDragging, so that a later drag
        // can start.
        CancelLoop();
        return FALSE;
    }
    ::SetCapture(bar);
    // If a dispatched message takes the capture away, the loop ends here and the CancelLoop after
    // it cleans up.
    while (::GetCapture() == bar) {
        MSG msg;
        // Zero means WM_QUIT. It is posted again so that the outer message loop sees it and ends
        // too.
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        switch (msg.message) {
        // What was queued before the capture was taken may still come as
        // non-client messages; a button is a button.
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
            EndDrag();
            return TRUE;
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            // msg.pt is in screen coordinates like the outlines, for client and non-client
            // messages alike.
            Move(msg.pt);
            break;
        case WM_RBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            CancelLoop();
            return FALSE;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (msg.wParam == VK_ESCAPE) {
                CancelLoop();
                return FALSE;
            }
            OnKey(static_cast<int>(msg.wParam), TRUE);
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            OnKey(static_cast<int>(msg.wParam), FALSE);
            break;
        case WM_TIMER:
            // Not dispatched, so no timer message reaches its window from this loop.
            break;
        default:
            ::DispatchMessage(&msg);
            break;
        }
    }
    CancelLoop();
    return FALSE;
}

void CDockContext::Move(CPoint pt) {
    const CSize delta(pt.x - m_ptLast.x, pt.y - m_ptLast.y);
    m_ptLast = pt;
    // The hidden outlines move along with the shown one, so Ctrl, Shift or another side can switch
    // between them at once. Going from (100, 100) to (104, 97) shifts all four by 4 and -3.
    for (CRect* r : {&m_rectDragHorz, &m_rectDragVert, &m_rectFrameDragHorz, &m_rectFrameDragVert})
        r->OffsetRect(delta.cx, delta.cy);
    m_dwOverDockStyle = m_bForceFrame ? 0 : CanDock();
    DrawFocusRect();
}

void CDockContext::OnKey(int nChar, BOOL bDown) {
    if (nChar == VK_CONTROL) {
        // A held key repeats its key-down message; a state that has not changed needs no new
        // search or drawing.
        if (m_bForceFrame == bDown)
            return;
        m_bForceFrame = bDown;
    } else if (nChar == VK_SHIFT) {
        if (m_bFlip == bDown)
            return;
        m_bFlip = bDown;
    } else {
        return;
    }
    m_dwOverDockStyle = m_bForceFrame ? 0 : CanDock();
    DrawFocusRect();
}

DWORD CDockContext::CanDock() {
    std::vector<lyra::afx::DockTarget> targets;
    std::vector<DWORD> aligns;
    for (const auto& side : kSides) {
        CDockBar* dockBar = GetDockBar(side.align);
        // Sides without a dock bar are left out of both lists, so the chosen index counts the dock
        // bars found and not kSides. With no dock bar at the top and one at the bottom, index 0 is
        // the bottom, which is why `aligns` is kept alongside.
        if (!dockBar)
            continue;
        CRect rect;
        dockBar->GetWindowRect(&rect);
        // An outline docks when it comes as near the frame's edge as the bar
        // would be thick there.
        const LONG reach = (side.align & CBRS_ORIENT_HORZ) ? m_rectDragHorz.Height() : m_rectDragVert.Width();
        targets.push_back({side.align, lyra::afx::dockHitRect(rect, side.align, reach)});
        aligns.push_back(side.align);
    }
    const int i = lyra::afx::chooseDockTarget(targets, m_rectDragHorz, m_rectDragVert, m_dwDockStyle);
    return i < 0 ? 0 : aligns[static_cast<std::size_t>(i)];
}

CDockBar* CDockContext::GetDockBar(DWORD dwOverDockStyle) const {
    if (!m_pDockSite || !m_pDockSite->m_hWnd)
        return nullptr;
    // The first matching side in kSides order wins. The answer is null when no side matches or
    // when the frame has no CDockBar with that id.
    for (const auto& side : kSides)
        if (dwOverDockStyle & side.align)
            return DYNAMIC_DOWNCAST(
                CDockBar, CWnd::FromHandlePermanent(::GetDlgItem(m_pDockSite->m_hWnd, static_cast<int>(side.id))));
    return nullptr;
}

void CDockContext::DrawFocusRect(BOOL bRemoveRect) {
    if (bRemoveRect) {
        if (m_bOutlineShown)
            invertFrame(m_rectLast, m_nLastThickness);
        m_bOutlineShown = FALSE;
        return;
    }
    CRect rect;
    int thickness;
    if (m_dwOverDockStyle) {
        rect = (m_dwOverDockStyle & CBRS_ORIENT_HORZ) ? m_rectDragHorz : m_rectDragVert;
        thickness = kDockOutline;
    } else {
        rect = FloatsVertically() ? m_rectFrameDragVert : m_rectFrameDragHorz;
        thickness = kFloatOutline;
    }
    // An unchanged outline is left standing, since erasing and redrawing it would flicker. The
    // thickness counts too, because docking and floating outlines can share a rectangle.
    if (m_bOutlineShown && rect == m_rectLast && thickness == m_nLastThickness)
        return;
    if (m_bOutlineShown)
        invertFrame(m_rectLast, m_nLastThickness);
    invertFrame(rect, thickness);
    m_rectLast = rect;
    m_nLastThickness = thickness;
    m_bOutlineShown = TRUE;
}

void CDockContext::CancelLoop() {
    DrawFocusRect(TRUE);
    // The capture is released only when the bar has it, so a second call changes nothing.
    if (m_pBar->m_hWnd && ::GetCapture() == m_pBar->m_hWnd)
        ::ReleaseCapture();
    m_bDragging = FALSE;
}

void CDockContext::EndDrag() {
    // The outline has to go before any window moves: once the screen under it is repainted,
    // inverting again would draw marks instead of erasing them. The drag rectangles survive this
    // and are used below.
    CancelLoop();
    if (!m_pDockSite)
        return;
    m_dwOverDockStyle = m_bForceFrame ? 0 : CanDock();
    if (m_dwOverDockStyle) {
        // Used without a null test, because CanDock here answers only alignments whose dock bar it
        // found. An override has to keep to that.
        CDockBar* dockBar = GetDockBar(m_dwOverDockStyle);
        CRect rect = (m_dwOverDockStyle & CBRS_ORIENT_HORZ) ? m_rectDragHorz : m_rectDragVert;
        m_uMRUDockID = static_cast<UINT>(dockBar->GetDlgCtrlID());
        // The remembered copy is turned into the dock bar's client coordinates, so it stays right
        // when the frame moves. `rect` itself stays in screen coordinates for DockControlBar.
        m_rectMRUDockPos = rect;
        dockBar->ScreenToClient(&m_rectMRUDockPos);
        m_pDockSite->DockControlBar(m_pBar, dockBar, &rect);
        m_pDockSite->RecalcLayout();
        return;
    }
    const BOOL vertical = FloatsVertically();
    const CRect& outline = vertical ? m_rectFrameDragVert : m_rectFrameDragHorz;
    // The alignment carries the orientation of the floating bar: left for vertical, top for
    // horizontal.
    m_dwMRUFloatStyle = (vertical ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP) | (m_dwStyle & CBRS_FLOAT_MULTI);
    m_ptMRUFloatPos = outline.TopLeft();
    m_pDockSite->FloatControlBar(m_pBar, outline.TopLeft(), m_dwMRUFloatStyle);
}

void CDockContext::RememberDockPlace() {
    // A floating bar is skipped, so the last docked place is not overwritten.
    if (!m_pBar->m_pDockBar || m_pBar->m_pDockBar->m_bFloating)
        return;
    m_uMRUDockID = static_cast<UINT>(m_pBar->m_pDockBar->GetDlgCtrlID());
    m_pBar->GetWindowRect(&m_rectMRUDockPos);
    m_pBar->m_pDockBar->ScreenToClient(&m_rectMRUDockPos);
}

void CDockContext::ToggleDocking() {
    m_pDockSite = m_pBar->m_pDockSite;
    if (!m_pDockSite)
        return;
    if (m_pBar->IsFloating()) {
        // A bar that may not dock on any side stays floating.
        if (!(m_pBar->m_dwDockStyle & CBRS_ALIGN_ANY))
            return;
        // Keep where it floated for the way back.
        CRect frame;
        m_pBar->GetDockingFrame()->GetWindowRect(&frame);
        m_ptMRUFloatPos = frame.TopLeft();
        m_dwMRUFloatStyle = (m_pBar->m_dwStyle & CBRS_ALIGN_ANY) | (m_pBar->m_dwStyle & CBRS_FLOAT_MULTI);
        // Stays null when no side has the remembered id, as when m_uMRUDockID is still 0.
        // ReDockControlBar then gets neither a dock bar nor a rectangle.
        CDockBar* dockBar = nullptr;
        for (const auto& side : kSides)
            if (side.id == m_uMRUDockID)
                dockBar = GetDockBar(side.align);
        CRect rect = m_rectMRUDockPos;
        if (dockBar)
            dockBar->ClientToScreen(&rect);
        m_pDockSite->ReDockControlBar(m_pBar, dockBar, dockBar ? &rect : nullptr);
        m_pDockSite->RecalcLayout();
        return;
    }
    // Has to come before the bar floats, while m_pDockBar still names the side it is docked on.
    RememberDockPlace();
    CPoint pt = m_ptMRUFloatPos;
    // The initial (-1, -1) leads here, so a bar without a remembered floating place comes up over
    // its docked place, converted from client to screen coordinates.
    if (pt.x < 0 || pt.y < 0) {
        pt = m_rectMRUDockPos.TopLeft();
        if (CWnd* parent = m_pBar->GetParent())
            parent->ClientToScreen(&pt);
    }
    m_pDockSite->FloatControlBar(m_pBar, pt, m_dwMRUFloatStyle);
}
