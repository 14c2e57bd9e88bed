#pragma once
// The docking drag of a CTbToolBar. It differs from the class library's in
// four ways: its floating outlines are those of the bar's own floating frame
// (thin border, no caption, when the caption flag is clear); it offers a
// dock position only while the page's host window (or one of the page's
// floating frames) is the active window, so a drop while another
// application is active floats the bar; its drops and double clicks go
// through the CTbBarFrm's virtual float and dock operations; and a drop
// that floats the bar does not change where a double click floats it.

#include "platform/afx/bars/CDockContext.h"

class CTbBarFrm;

class CTbDockContext : public CDockContext {
public:
    CTbDockContext(CControlBar* pBar, BOOL caption);

    void EndDrag() override;
    void ToggleDocking() override;
    DWORD CanDock() override;

    // Whether a drop may dock now: the active window is the top-level window
    // holding the frame, or a CTbMiniDockFrameWnd.
    BOOL MayDock() const;

    const BOOL m_bCaption;
    // Taken off the floating outlines on each side (both axes).
    const int m_nBorderInset;

protected:
    void CalcFloatingOutline(CRect& rect) const override;

private:
    CTbBarFrm* Frame() const;
};
