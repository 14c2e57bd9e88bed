#pragma once
// CToolBarCtrl: the toolbar control ("ToolbarWindow32"): buttons by command
// id or index, their states, images and size.

#include "platform/afx/window/CWnd.h"
#include "platform/win32/CommCtrl.h"

class CImageList;
class CToolTipCtrl;

class CToolBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolBarCtrl)

public:
    // Also tells the control the size of TBBUTTON.
    // CWnd's Create stays callable beside this one.
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL AddButtons(int nNumButtons, const TBBUTTON* lpButtons);
    BOOL InsertButton(int nIndex, const TBBUTTON* lpButton);
    BOOL DeleteButton(int nIndex);
    BOOL GetButton(int nIndex, TBBUTTON* lpButton) const;
    int GetButtonCount() const;
    UINT CommandToIndex(UINT nID) const;
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
    // The index of the button at the client point; -1 - index for a separator.
    int HitTest(LPPOINT ppt) const;

    BOOL EnableButton(int nID, BOOL bEnable = TRUE);
    BOOL CheckButton(int nID, BOOL bCheck = TRUE);
    BOOL PressButton(int nID, BOOL bPress = TRUE);
    BOOL HideButton(int nID, BOOL bHide = TRUE);
    BOOL Indeterminate(int nID, BOOL bIndeterminate = TRUE);
    BOOL IsButtonEnabled(int nID) const;
    BOOL IsButtonChecked(int nID) const;
    BOOL IsButtonPressed(int nID) const;
    BOOL IsButtonHidden(int nID) const;
    // TBSTATE_ flags; -1 for an unknown command.
    int GetState(int nID) const;
    BOOL SetState(int nID, UINT nState);
    BOOL GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const;
    BOOL SetButtonInfo(int nID, TBBUTTONINFO* ptbbi);

    int AddBitmap(int nNumButtons, UINT nBitmapID);
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const;
    BOOL SetButtonSize(CSize size);
    BOOL SetBitmapSize(CSize size);
    CSize GetButtonSize() const;
    void AutoSize();
    void SetRows(int nRows, BOOL bLarger, LPRECT lpRect);
    int GetRows() const;
    BOOL GetMaxSize(LPSIZE pSize) const;
    int GetHotItem() const;
    int SetHotItem(int nHot);
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD dwExStyle);
    CToolTipCtrl* GetToolTips() const;
    void SetToolTips(CToolTipCtrl* pTip);
};
