#pragma once
// CDockContext: the mouse drag that docks and floats a control bar. It draws
// the outline where the bar would land with XOR over the whole desktop (a
// thin one over a dock bar, a thick one where it would float), follows the
// mouse until the button goes up (drop), Escape or the right button
// (cancel); Ctrl held keeps it from docking, Shift turns the outline of a
// fixed-size bar. A double click toggles the bar between floating and its
// last dock place (ToggleDocking).

#include "platform/afx/CRect.h"
#include "platform/afx/bars/BarStyles.h"

class CControlBar;
class CDockBar;
class CFrameWnd;

class CDockContext {
public:
    explicit CDockContext(CControlBar* pBar);
    virtual ~CDockContext();
    CDockContext(const CDockContext&) = delete;
    CDockContext& operator=(const CDockContext&) = delete;

    // pt: the screen point where the bar was taken. Runs the tracking loop.
    virtual void StartDrag(CPoint pt);
    virtual void ToggleDocking();

    // The steps of the loop, for the loop and for classes that change it.
    void Move(CPoint pt);
    void OnKey(int nChar, BOOL bDown);
    // Drops: docks over a dock bar, else floats.
    virtual void EndDrag();
    // Removes the outline and gives the capture back.
    void CancelLoop();
    // The dock bar alignment under the outline (0: none).
    virtual DWORD CanDock();
    CDockBar* GetDockBar(DWORD dwOverDockStyle) const;

    CControlBar* m_pBar;
    CFrameWnd* m_pDockSite;
    DWORD m_dwDockStyle = 0;     // where the bar may dock
    DWORD m_dwOverDockStyle = 0; // where it would dock now
    DWORD m_dwStyle = 0;         // the bar's style when the drag started
    BOOL m_bFlip = FALSE;
    BOOL m_bForceFrame = FALSE;
    BOOL m_bDragging = FALSE;
    // The outlines, screen coordinates: docked horizontally and vertically,
    // and as a floating frame would be.
    CRect m_rectDragHorz;
    CRect m_rectDragVert;
    CRect m_rectFrameDragHorz;
    CRect m_rectFrameDragVert;
    CPoint m_ptLast;
    // Where the bar was last docked and floated, for ToggleDocking.
    UINT m_uMRUDockID = 0;
    CRect m_rectMRUDockPos; // in that dock bar's client coordinates
    DWORD m_dwMRUFloatStyle = CBRS_ALIGN_TOP;
    CPoint m_ptMRUFloatPos{-1, -1};

protected:
    // The floating outline around a docked outline: the floating frame's
    // borders added.
    virtual void CalcFloatingOutline(CRect& rect) const;
    // The loop; answers whether it ended with a drop.
    BOOL Track();
    // Which floating outline shows: the vertical one when the bar is
    // vertical, or horizontal with the drag flipped.
    BOOL FloatsVertically() const;
    void DrawFocusRect(BOOL bRemoveRect = FALSE);
    void RememberDockPlace();

private:
    CRect m_rectLast;
    int m_nLastThickness = 0;
    BOOL m_bOutlineShown = FALSE;
};
