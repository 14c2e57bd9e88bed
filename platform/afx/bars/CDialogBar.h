#pragma once
// CDialogBar: a control bar whose window is a child dialog made from a
// template of the module's resources. Its size is the template's; docked
// along a side while the frame lays out, it stretches to the frame's length.
// Its controls' commands and notifications go to the frame like a toolbar's,
// and the frame's idle update runs the update handlers of its controls.

#include "platform/afx/bars/CControlBar.h"

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)

public:
    CDialogBar();

    using CWnd::Create;
    // FALSE when the template is missing or the dialog could not be made.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // The template's size in pixels.
    CSize m_sizeDefault{0, 0};
};
