#pragma once
// A combo box with a tooltip over the whole box, whose text is the string
// resource of the box's control id.

#include "platform/afx/controls/CComboBox.h"
#include "platform/afx/controls/CToolTipCtrl.h"

class CTipComboBox : public CComboBox {
public:
    CTipComboBox() = default;

    CToolTipCtrl& ToolTip() { return m_wndToolTip; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);

private:
    CToolTipCtrl m_wndToolTip;
};
