/*
 * Declares a wrapper that adds no data members to CWnd: every item, index and selection is read
 * from or written to the control itself. Create makes the window first; the other calls then work
 * on it.
 */
#pragma once
// CComboBox: the combo box ("ComboBox"). Indexes answer CB_ERR (-1) when
// there is no such item or selection.

#include "platform/afx/window/CWnd.h"
#include "platform/win32/WinControls.h"

// Copies of state held outside can go stale, since inserting or deleting an item shifts the
// indexes after it.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)

public:
    // CWnd's Create stays callable beside this one.
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const;
    int AddString(LPCSTR lpszString);
    int InsertString(int nIndex, LPCSTR lpszString);
    int DeleteString(UINT nIndex);
    void ResetContent();
    // The caller's buffer must hold the text and its terminator; GetLBTextLen gives the length
    // without the terminator. The CString overload does this sizing itself.
    int GetLBText(int nIndex, LPSTR lpszText) const;
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const;
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    void* GetItemDataPtr(int nIndex) const;
    int SetItemDataPtr(int nIndex, void* pData);
    int FindString(int nStartAfter, LPCSTR lpszString) const;
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const;
    // Unlike FindString, a match also becomes the current selection.
    int SelectString(int nStartAfter, LPCSTR lpszString);

    int GetCurSel() const;
    int SetCurSel(int nSelect);
    void ShowDropDown(BOOL bShowIt = TRUE);
    BOOL GetDroppedState() const;
    void GetDroppedControlRect(LPRECT lprect) const;
    int GetDroppedWidth() const;
    int SetDroppedWidth(UINT nWidth);
    int GetItemHeight(int nIndex) const;
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    int GetTopIndex() const;
    int SetTopIndex(int nIndex);
    BOOL LimitText(int nMaxChars);
    DWORD GetEditSel() const;
    BOOL SetEditSel(int nStartChar, int nEndChar);
};
