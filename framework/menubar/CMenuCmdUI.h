#pragma once
// CMenuCmdUI: asks a command's update handler whether the command is
// enabled, and changes nothing. The menu bar's drop-downs use it to draw an
// item and to decide whether choosing it does anything.

#include "platform/afx/window/CCmdUI.h"

class CMenuCmdUI : public CCmdUI {
public:
    explicit CMenuCmdUI(UINT id) { m_nID = id; }

    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    void SetText(LPCSTR lpszText) override;

    // Starts enabled; the last Enable of the handler decides.
    BOOL m_bEnabled = TRUE;
};

class CCmdTarget;

namespace lyra {

// Runs target's update handler for command id with a CMenuCmdUI; answers
// whether it left the command enabled (TRUE without a target).
BOOL IsCommandEnabled(CCmdTarget* target, UINT id);

// Whether target's command routing has a handler for id (calling nothing).
BOOL HasCommandHandler(CCmdTarget* target, UINT id);

} // namespace lyra
