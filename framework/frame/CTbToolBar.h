#pragma once
// The base of every bar a CTbBarFrm floats or docks: it chooses whether its
// floating frame has a caption, and hears when it was floated or docked.

#include "platform/afx/bars/CToolBar.h"

class CTbToolBar : public CToolBar {
    DECLARE_DYNAMIC(CTbToolBar)

public:
    // caption: whether the bar's floating frame has a caption and system
    // menu; kept for the bar's life.
    explicit CTbToolBar(BOOL caption);

    // As CControlBar's, but the dock context it makes is a CTbDockContext
    // with the bar's caption flag.
    void EnableDocking(DWORD dwDockStyle);

    BOOL HasCaption() const { return m_bCaption; }

    // The bar was put into a new floating frame.
    virtual void OnBarFloat() = 0;
    // The bar was docked or re-docked into one of the frame's dock bars.
    virtual void OnBarDock() = 0;

protected:
    const BOOL m_bCaption;
};
