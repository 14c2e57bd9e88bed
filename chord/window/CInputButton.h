#pragma once
// One of the chord view's nine input buttons (4057 to 4065): pressing it
// with the mouse presses its input (with the chord name in sharps while
// Ctrl is held, else in flats while Alt is), releasing it releases the
// input; the button then does what a push button does.

#include "platform/afx/controls/CButton.h"

namespace strumline {

class CVgtVw;

class CInputButton : public CButton {
    DECLARE_DYNAMIC(CInputButton)

public:
    void SetInput(CVgtVw* view, int input) {
        m_view = view;
        m_input = input;
    }
    int GetInput() const { return m_input; }

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

private:
    CVgtVw* m_view = nullptr;
    int m_input = -1;
};

} // namespace strumline
