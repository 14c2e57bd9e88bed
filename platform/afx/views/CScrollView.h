#pragma once
// CScrollView: a view larger than its window. The view has a total size in
// logical units (MM_TEXT only: a unit is a pixel); a scroll bar shows only
// along a side where the total is larger than the client area, and
// WM_HSCROLL / WM_VSCROLL move the position by a line, a page or to the
// thumb. OnPrepareDC moves the viewport origin so OnDraw draws in logical
// coordinates at any position.
//
// Scale-to-fit mode shows no scroll bars at all: the view's logical size is
// mapped onto whatever client area it has. The GDI has only MM_TEXT, so the
// mapping is not applied to drawing; the view keeps the logical size and
// answers ScaleToFit (client size over logical size, per axis) for views
// that place or draw their content in proportion. Views whose content is
// laid out in pixels (forms) simply draw at the origin.

#include "platform/afx/CView.h"

constexpr int MM_TEXT = 1;

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)

public:
    static const SIZE sizeDefault; // {0, 0}: a tenth (line) or a page of the client

    // Total size, page and line steps in logical units; a zero page or line
    // takes the default. Updates the bars and keeps the position in range.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    // Shows no scroll bars; the view's logical size is sizeTotal.
    void SetScaleToFitSize(SIZE sizeTotal);

    CPoint GetScrollPosition() const { return m_scrollPos; }
    // Moves to the position, kept within the range; repaints when it moved.
    void ScrollToPosition(POINT pt);
    CSize GetTotalSize() const { return m_totalLog; }
    BOOL IsScaleToFit() const { return m_bScaleToFit; }
    // The client size over the logical size, per axis (1 when not scaling).
    void ScaleToFit(double& xScale, double& yScale) const;

    void OnPrepareDC(CDC* pDC) override;

protected:
    CScrollView() = default;
    DECLARE_MESSAGE_MAP()

    // Shows or hides each bar as the total and the client size need, and
    // keeps the position in range.
    void UpdateBars();

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    int m_nMapMode = 0;
    CSize m_totalLog{0, 0};
    CSize m_pageDev{0, 0};
    CSize m_lineDev{0, 0};
    BOOL m_bScaleToFit = FALSE;

private:
    // The client size as it would be without the view's own bars.
    CSize clientWithoutBars() const;
    void scrollBy(int bar, UINT code, int thumb);
    CPoint m_scrollPos{0, 0};
    bool m_inUpdate = false;
};
