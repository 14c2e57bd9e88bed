/*
 * Passes left-button presses and releases to the chord view before the button's own handling; a
 * button without a view or input forwards nothing.
 */
#include "chord/window/CInputButton.h"

#include "chord/view/ChordInput.h"
#include "chord/window/CVgtVw.h"
#include "platform/win32/Windows.h"

namespace strumline {

IMPLEMENT_DYNAMIC(CInputButton, CButton)

BEGIN_MESSAGE_MAP(CInputButton, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CInputButton::OnLButtonDown(UINT, CPoint) {
    // A negative key state means the key is down.
    if (m_view && m_input >= 0)
        m_view->PressInput(m_input, NameModeForKeys(::GetKeyState(VK_CONTROL) < 0, ::GetKeyState(VK_MENU) < 0));
    Default();
}

void CInputButton::OnLButtonUp(UINT, CPoint) {
    if (m_view && m_input >= 0)
        m_view->ReleaseInput(m_input);
    Default();
}

} // namespace strumline
