/*
 * Asks a command's handlers about its state without carrying it out: an update handler runs
 * against an object that records only Enable.
 */
#include "framework/menubar/CMenuCmdUI.h"

#include "platform/afx/CCmdTarget.h"
#include "platform/afx/MessageMap.h"

void CMenuCmdUI::Enable(BOOL bOn) {
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
}

void CMenuCmdUI::SetCheck(int) {}

void CMenuCmdUI::SetRadio(BOOL) {}

void CMenuCmdUI::SetText(LPCSTR) {}

namespace lyra {

BOOL IsCommandEnabled(CCmdTarget* target, UINT id) {
    if (!target)
        return TRUE;
    CMenuCmdUI ui(id);
    // FALSE leaves a command without an update handler enabled.
    ui.DoUpdate(target, FALSE);
    return ui.m_bEnabled;
}

BOOL HasCommandHandler(CCmdTarget* target, UINT id) {
    if (!target)
        return FALSE;
    // Given an info structure, OnCmdMsg reports the handler instead of calling it.
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    return target->OnCmdMsg(id, CN_COMMAND, nullptr, &info);
}

} // namespace lyra
