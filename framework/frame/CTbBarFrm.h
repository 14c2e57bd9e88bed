#pragma once
// The pages' frame: a CFrameWnd whose floating and docking of bars are
// virtual operations that derived frames may change, and that tells each
// bar (a CTbToolBar) when it was floated or docked. Drags and double clicks
// of the bars (CTbDockContext) go through these operations too.

#include "platform/afx/frame/CFrameWnd.h"

class CDockBar;
class CTbMiniDockFrameWnd;

class CTbBarFrm : public CFrameWnd {
    DECLARE_DYNCREATE(CTbBarFrm)

public:
    CTbBarFrm() = default;

    // A new CTbMiniDockFrameWnd for bars of dwBarStyle. Raises the memory
    // exception when the object cannot be made, the resource exception when
    // its window cannot.
    virtual CTbMiniDockFrameWnd* CreateFloatingFrame(DWORD dwBarStyle, BOOL caption);
    // Puts the bar into a floating frame whose top-left is point (screen);
    // a bar that already floats alone in a frame of a matching alignment
    // only moves with its frame and is not told.
    virtual void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
    // CFrameWnd's docking, then the bar's OnBarDock().
    virtual void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);
    virtual void ReDockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);

    // Into the dock bar of that id (0: the first the bar may dock in), then
    // the bar's OnBarDock().
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);

    // The base's floating frame, for a caller that does not give the flag.
    CMiniDockFrameWnd* CreateFloatingFrame(DWORD dwStyle) override;
};
