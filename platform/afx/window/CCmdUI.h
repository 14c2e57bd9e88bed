#pragma once
// CCmdUI: one user-interface item of a command (a menu item, a toolbar
// button, a dialog control) while the command's update handler runs. The
// handler enables, checks or renames the item through it; DoUpdate asks a
// command target for that handler and, with disable-if-no-handler, greys the
// item when nobody would carry out its command.

#include "platform/afx/AfxDefs.h"

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    // 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR lpszText);
    // Lets the routing go on to the next command target after this handler.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Runs pTarget's update handler for m_nID; with bDisableIfNoHndler, an
    // item whose handler did not call Enable is enabled exactly when pTarget
    // has a handler for the command. Answers whether a handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    // The item: a menu item (by position) or a window.
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr;

    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};
