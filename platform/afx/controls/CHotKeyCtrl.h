#pragma once
// CHotKeyCtrl: the hot key control ("msctls_hotkey32"): a virtual key with
// HOTKEYF_ modifiers.

#include "platform/afx/window/CWnd.h"
#include "platform/win32/CommCtrl.h"

class CHotKeyCtrl : public CWnd {
    DECLARE_DYNAMIC(CHotKeyCtrl)

public:
    // CWnd's Create stays callable beside this one.
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetHotKey(WORD wVirtualKeyCode, WORD wModifiers);
    // The key in the low byte, the modifiers in the next.
    DWORD GetHotKey() const;
    void GetHotKey(WORD& wVirtualKeyCode, WORD& wModifiers) const;
    void SetRules(WORD wInvalidComb, WORD wModifiers);
};
