/*
 * Keeps a scroll position for a view whose content can be larger than its client area. Size
 * changes and new totals go through UpdateBars, which decides which bars to show and pulls the
 * position back in range; bar messages go through scrollBy to ScrollToPosition, which clamps,
 * stores and repaints. Drawing picks the position up in OnPrepareDC as a shifted viewport origin.
 * In scale-to-fit mode UpdateBars and ScrollToPosition do nothing, and ScaleToFit gives the ratios
 * instead.
 */
#include "platform/afx/views/CScrollView.h"

#include <algorithm>

#include "platform/afx/gdi/CDC.h"
#include "platform/win32/Windows.h"

IMPLEMENT_DYNAMIC(CScrollView, CView)

// clang-format off
BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()
// clang-format on

const SIZE CScrollView::sizeDefault = {0, 0};

namespace {
// last is negative when the client is larger than the content; the inner max turns that into 0.
// With a total of 300 and a client of 400, last is -100 and any pos becomes 0.
int clampPos(int pos, int last) { return std::clamp(pos, 0, std::max(0, last)); }
} // namespace

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
    m_nMapMode = nMapMode;
    m_totalLog = CSize(std::max(0, sizeTotal.cx), std::max(0, sizeTotal.cy));
    m_pageDev = sizePage;
    m_lineDev = sizeLine;
    m_bScaleToFit = FALSE;
    if (m_hWnd)
        UpdateBars();
}

void CScrollView::SetScaleToFitSize(SIZE sizeTotal) {
    m_nMapMode = MM_TEXT;
    m_totalLog = sizeTotal;
    m_bScaleToFit = TRUE;
    // UpdateBars and ScrollToPosition return early in this mode, so the old position has to be
    // cleared here.
    m_scrollPos = CPoint(0, 0);
    if (m_hWnd) {
        ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
        Invalidate(TRUE);
    }
}

void CScrollView::ScaleToFit(double& xScale, double& yScale) const {
    xScale = yScale = 1.0;
    if (!m_bScaleToFit || !m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // An axis with no logical size keeps 1.0, which avoids a division by zero. A client 400 wide
    // over a logical 800 gives 0.5.
    if (m_totalLog.cx > 0)
        xScale = static_cast<double>(client.Width()) / m_totalLog.cx;
    if (m_totalLog.cy > 0)
        yScale = static_cast<double>(client.Height()) / m_totalLog.cy;
}

CSize CScrollView::clientWithoutBars() const {
    CRect client;
    GetClientRect(&client);
    CSize size(client.Width(), client.Height());
    // The style bits tell which bars take room now; adding them back gives a size that does not
    // depend on the last decision, so the bars do not flip on and off.
    const DWORD style = GetStyle();
    if (style & WS_VSCROLL)
        size.cx += ::GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        size.cy += ::GetSystemMetrics(SM_CYHSCROLL);
    return size;
}

void CScrollView::UpdateBars() {
    if (!m_hWnd || m_bScaleToFit || m_inUpdate)
        return;
    // ShowScrollBar changes the client area and can send WM_SIZE, which comes back here through
    // OnSize; the flag stops that inner call.
    m_inUpdate = true;
    const CSize full = clientWithoutBars();
    const int barW = ::GetSystemMetrics(SM_CXVSCROLL);
    const int barH = ::GetSystemMetrics(SM_CYHSCROLL);
    // A bar along one side takes room from the other, which may then need its own.
    bool needH = m_totalLog.cx > full.cx;
    bool needV = m_totalLog.cy > full.cy;
    if (needH && !needV)
        needV = m_totalLog.cy > full.cy - barH;
    // With a full area of 400 by 300, bars of 17 and a total of 390 by 500, the vertical bar
    // leaves 383, so 390 needs a horizontal bar too.
    if (needV && !needH)
        needH = m_totalLog.cx > full.cx - barW;
    const CSize client(full.cx - (needV ? barW : 0), full.cy - (needH ? barH : 0));

    ::ShowScrollBar(m_hWnd, SB_HORZ, needH);
    ::ShowScrollBar(m_hWnd, SB_VERT, needV);
    CPoint pos(needH ? clampPos(m_scrollPos.x, m_totalLog.cx - client.cx) : 0,
               needV ? clampPos(m_scrollPos.y, m_totalLog.cy - client.cy) : 0);
    for (int bar : {SB_HORZ, SB_VERT}) {
        const bool need = bar == SB_HORZ ? needH : needV;
        if (!need)
            continue;
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        // The range is inclusive, so the bar's last position is nMax - nPage + 1: a total of 500
        // and a page of 283 give 217, the same limit clampPos uses.
        info.nMax = (bar == SB_HORZ ? m_totalLog.cx : m_totalLog.cy) - 1;
        info.nPage = static_cast<UINT>(std::max(0, bar == SB_HORZ ? client.cx : client.cy));
        info.nPos = bar == SB_HORZ ? pos.x : pos.y;
        ::SetScrollInfo(m_hWnd, bar, &info, TRUE);
    }
    if (pos != m_scrollPos) {
        m_scrollPos = pos;
        Invalidate(TRUE);
    }
    m_inUpdate = false;
}

void CScrollView::ScrollToPosition(POINT pt) {
    if (m_bScaleToFit)
        return;
    CRect client;
    if (m_hWnd)
        GetClientRect(&client);
    const CPoint pos(clampPos(pt.x, m_totalLog.cx - client.Width()), clampPos(pt.y, m_totalLog.cy - client.Height()));
    if (pos == m_scrollPos)
        return;
    m_scrollPos = pos;
    if (!m_hWnd)
        return;
    if (GetStyle() & WS_HSCROLL)
        ::SetScrollPos(m_hWnd, SB_HORZ, pos.x, TRUE);
    if (GetStyle() & WS_VSCROLL)
        ::SetScrollPos(m_hWnd, SB_VERT, pos.y, TRUE);
    // No ScrollWindow in this GDI: the whole client is drawn again.
    Invalidate(TRUE);
}

void CScrollView::scrollBy(int bar, UINT code, int thumb) {
    CRect client;
    GetClientRect(&client);
    const bool horz = bar == SB_HORZ;
    const int span = horz ? client.Width() : client.Height();
    const int pageStep = (horz ? m_pageDev.cx : m_pageDev.cy) > 0 ? (horz ? m_pageDev.cx : m_pageDev.cy) : span;
    const int lineStep =
        (horz ? m_lineDev.cx : m_lineDev.cy) > 0 ? (horz ? m_lineDev.cx : m_lineDev.cy) : std::max(1, span / 10);
    int pos = horz ? m_scrollPos.x : m_scrollPos.y;
    switch (code) {
    case SB_LINEUP:
        pos -= lineStep;
        break;
    case SB_LINEDOWN:
        pos += lineStep;
        break;
    case SB_PAGEUP:
        pos -= pageStep;
        break;
    case SB_PAGEDOWN:
        pos += pageStep;
        break;
    case SB_TOP:
        pos = 0;
        break;
    case SB_BOTTOM:
        // One client size past the end; ScrollToPosition clamps it to the last position.
        pos = horz ? m_totalLog.cx : m_totalLog.cy;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        pos = thumb;
        break;
    default:
        return;
    }
    ScrollToPosition(horz ? CPoint(pos, m_scrollPos.y) : CPoint(m_scrollPos.x, pos));
}

void CScrollView::OnPrepareDC(CDC* pDC) {
    CView::OnPrepareDC(pDC);
    if (pDC && !m_bScaleToFit)
        pDC->SetViewportOrg(-m_scrollPos.x, -m_scrollPos.y);
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar)
        return CView::OnHScroll(nSBCode, nPos, pScrollBar);
    scrollBy(SB_HORZ, nSBCode, static_cast<int>(nPos));
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar)
        return CView::OnVScroll(nSBCode, nPos, pScrollBar);
    scrollBy(SB_VERT, nSBCode, static_cast<int>(nPos));
}
