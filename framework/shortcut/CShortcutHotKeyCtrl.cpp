#include "framework/shortcut/CShortcutHotKeyCtrl.h"

#include "framework/accel/KeyNames.h"
#include "platform/afx/gdi/CPaintDC.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinUser.h"

IMPLEMENT_DYNAMIC(CShortcutHotKeyCtrl, CHotKeyCtrl)

BEGIN_MESSAGE_MAP(CShortcutHotKeyCtrl, CHotKeyCtrl)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

bool isModifierKey(WPARAM vk) {
    return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || vk == VK_LWIN || vk == VK_RWIN || vk == VK_APPS;
}

bool held(int vk) { return (::GetAsyncKeyState(vk) & 0x8000) != 0; }
bool numLockOn() { return (::GetKeyState(VK_NUMLOCK) & 0x0001) != 0; }

} // namespace

void CShortcutHotKeyCtrl::OnSetFocus(CWnd* pOldWnd) {
    CHotKeyCtrl::OnSetFocus(pOldWnd);
    m_bFocusLost = false;
    CaptureKeys();
}

void CShortcutHotKeyCtrl::OnKillFocus(CWnd* pNewWnd) {
    m_bFocusLost = true;
    CHotKeyCtrl::OnKillFocus(pNewWnd);
}

void CShortcutHotKeyCtrl::CaptureKeys() {
    // A focus change inside the loop (the mouse back on the field) comes
    // here again; the loop already running keeps the keys.
    if (m_bCapturing)
        return;
    m_bCapturing = true;
    const HWND self = m_hWnd;
    MSG msg;
    // The loop also ends when the field goes away or is hidden with its
    // dialog, which then closes without moving the focus.
    while (!m_bFocusLost && ::IsWindow(self) && ::GetFocus() == self && ::IsWindowVisible(self)) {
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::WaitMessage(); // nothing to do: sleep rather than spin
            continue;
        }
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam)); // for the loop that waits for it
            break;
        }
        if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.hwnd == self) {
            if (!isModifierKey(msg.wParam)) {
                TakeKey(msg);
                continue;
            }
            Notify(0, 0);
        }
        ::DispatchMessage(&msg);
    }
    m_bCapturing = false;
}

void CShortcutHotKeyCtrl::TakeKey(const MSG& msg) {
    const WORD vk = static_cast<WORD>(msg.wParam);
    const bool extendedBit = (msg.lParam & (1L << 24)) != 0;
    WORD modifiers = 0;
    // The gray twin: the key says so itself (but the keypad's Enter is
    // Enter), or Num Lock is off and the keypad gave a navigation key.
    if ((extendedBit && vk != VK_RETURN) || (!numLockOn() && IsExtendedKey(vk)))
        modifiers = HOTKEYF_EXT;
    if (held(VK_CONTROL))
        modifiers |= HOTKEYF_CONTROL;
    if (held(VK_MENU))
        modifiers |= HOTKEYF_ALT;
    if (held(VK_SHIFT))
        modifiers |= HOTKEYF_SHIFT;
    SetHotKey(vk, modifiers);

    WORD key = 0;
    WORD shown = 0;
    GetHotKey(key, shown);
    // With Num Lock on a navigation key without the extended bit is the
    // keypad shifted into navigation: no key of its own.
    if (numLockOn() && !(shown & HOTKEYF_EXT) && IsExtendedKey(key))
        key = 0;
    Notify(key, shown);
}

void CShortcutHotKeyCtrl::Notify(WORD key, WORD modifiers) const {
    if (m_callback)
        m_callback(key, modifiers);
}

void CShortcutHotKeyCtrl::OnPaint() {
    WORD key = 0;
    WORD modifiers = 0;
    GetHotKey(key, modifiers);
    if (key != VK_DIVIDE) {
        Default();
        return;
    }
    // The keypad divide key has no name of its own in the layout's list the
    // control reads; it is shown as the command list shows it.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const bool enabled = IsWindowEnabled() != FALSE;
    ::FillRect(dc.m_hDC, &client, ::GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_3DFACE));
    CString text;
    if (modifiers & HOTKEYF_CONTROL)
        text += "Ctrl + ";
    if (modifiers & HOTKEYF_SHIFT)
        text += "Shift + ";
    if (modifiers & HOTKEYF_ALT)
        text += "Alt + ";
    text += "Num /";
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    dc.TextOut(client.left + 1, client.top + 1, text);
    const CSize extent = dc.GetTextExtent(text);
    if (old)
        dc.SelectObject(old);
    if (::GetFocus() == m_hWnd)
        ::SetCaretPos(client.left + 1 + extent.cx, client.top + 1);
}
