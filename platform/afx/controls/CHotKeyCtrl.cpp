/*
 * Reads and sets a hot key control's key by packing the virtual key and its modifiers into one
 * word.
 */
#include "platform/afx/controls/CHotKeyCtrl.h"

IMPLEMENT_DYNAMIC(CHotKeyCtrl, CWnd)

BOOL CHotKeyCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(HOTKEY_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

// Each argument is cut to its low byte: key 0x41 with modifiers 0x02 is sent as 0x0241, and
// GetHotKey splits it back into the same two values.
void CHotKeyCtrl::SetHotKey(WORD wVirtualKeyCode, WORD wModifiers) {
    SendMessage(HKM_SETHOTKEY, MAKEWORD(static_cast<BYTE>(wVirtualKeyCode), static_cast<BYTE>(wModifiers)));
}
DWORD CHotKeyCtrl::GetHotKey() const { return static_cast<DWORD>(SendMessage(HKM_GETHOTKEY)); }
void CHotKeyCtrl::GetHotKey(WORD& wVirtualKeyCode, WORD& wModifiers) const {
    const DWORD key = GetHotKey();
    wVirtualKeyCode = LOBYTE(key);
    wModifiers = HIBYTE(key);
}
void CHotKeyCtrl::SetRules(WORD wInvalidComb, WORD wModifiers) {
    SendMessage(HKM_SETRULES, wInvalidComb, MAKELPARAM(wModifiers, 0));
}
