#pragma once
// CButton: push buttons, check boxes, radio buttons and group boxes
// ("Button"). An owner-drawn button (BS_OWNERDRAW) draws itself in DrawItem
// when its parent passes WM_DRAWITEM on (CWnd's default does).

#include "platform/afx/window/CWnd.h"
#include "platform/win32/WinDialogs.h"

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)

public:
    // CWnd's Create stays callable beside this one.
    using CWnd::Create;
    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    int GetCheck() const;
    void SetCheck(int nCheck);
    // The check state with BST_PUSHED and BST_FOCUS.
    UINT GetState() const;
    void SetState(BOOL bHighlight);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;

    // Owner drawing; the base draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
