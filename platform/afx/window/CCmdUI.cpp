#include "platform/afx/window/CCmdUI.h"

#include "platform/afx/CCmdTarget.h"
#include "platform/afx/menu/CMenu.h"
#include "platform/afx/window/CWnd.h"
#include "platform/win32/WinControls.h"

namespace {

constexpr UINT kSetCheck = 0x00F1;   // BM_SETCHECK
constexpr UINT kNextDlgCtl = 0x0028; // WM_NEXTDLGCTL

} // namespace

void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu) {
        // A sub-menu's item has no command to follow.
        if (m_pSubMenu)
            return;
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        // The focus leaves a control before it is disabled, as the dialog
        // manager would move it.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
            if (HWND parent = ::GetParent(m_pOther->m_hWnd))
                ::SendMessage(parent, kNextDlgCtl, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)) {
        m_pOther->SendMessage(kSetCheck, static_cast<WPARAM>(nCheck));
    }
}

void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCSTR lpszText) {
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        // Keep the item's id and its enabled and checked state.
        const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
    } else if (m_pOther) {
        CString current;
        m_pOther->GetWindowText(current);
        if (current != CString(lpszText))
            m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE; // separators and sub-menu items have no command
    m_bEnableChanged = FALSE;
    const BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
