#pragma once
// A toolbar with tooltips of its own: at its first hit test it gives each
// button a tool with the tip line of the button's command string, and it
// relays its mouse moves to that tooltip. The tools keep the rectangles of
// that moment, and buttons added later get none. It holds a CTipComboBox
// that a derived bar places among its buttons.

#include "framework/frame/CTipComboBox.h"
#include "platform/afx/bars/CToolBar.h"
#include "platform/afx/controls/CToolTipCtrl.h"

class CTipToolBar : public CToolBar {
public:
    // The tooltip's initial delay (TTDT_AUTOMATIC).
    static constexpr UINT kTipDelayMs = 100;

    CTipToolBar() = default;

    BOOL TipsCreated() const { return m_bTipsCreated; }
    CToolTipCtrl& ToolTip() { return m_wndToolTip; }

    CTipComboBox m_wndComboBox;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);

private:
    void CreateTips();

    BOOL m_bTipsCreated = FALSE;
    CToolTipCtrl m_wndToolTip;
};
