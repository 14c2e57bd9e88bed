#pragma once
// CEdit: the single-line edit control ("Edit"). Positions are byte offsets
// of the UTF-8 text, on character boundaries.

#include "platform/afx/window/CWnd.h"
#include "platform/win32/WinControls.h"

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)

public:
    // CWnd's Create stays callable beside this one.
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void LimitText(int nChars = 0);
    UINT GetLimitText() const;
    DWORD GetSel() const;
    void GetSel(int& nStartChar, int& nEndChar) const;
    // nEndChar -1: to the end; nStartChar -1 removes the selection.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE);
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    BOOL CanUndo() const;
    BOOL Undo();
    void EmptyUndoBuffer();
    int GetLineCount() const;
    void GetRect(LPRECT lpRect) const;
    CPoint PosFromChar(UINT nChar) const;
    int CharFromPos(CPoint pt) const;
    void Clear();
    void Copy();
    void Cut();
    void Paste();
};
