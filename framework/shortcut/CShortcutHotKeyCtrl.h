#pragma once
// The key field of the Shortcut Key dialog. While it has the focus it reads
// the thread's messages itself, so that every key, Tab, Enter, Escape and
// Backspace included, becomes the key being assigned instead of moving the
// focus or closing the dialog; only the mouse takes the focus away. Each key
// it takes is handed to the dialog through the callback.

#include <functional>

#include "platform/afx/controls/CHotKeyCtrl.h"

class CShortcutHotKeyCtrl : public CHotKeyCtrl {
    DECLARE_DYNAMIC(CShortcutHotKeyCtrl)

public:
    // (virtual key, HOTKEYF_ modifiers); (0, 0) when a modifier is pressed
    // alone. Unset until the dialog binds it.
    using KeyCallback = std::function<void(WORD key, WORD modifiers)>;
    void SetKeyCallback(KeyCallback callback) { m_callback = std::move(callback); }

protected:
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void CaptureKeys();
    // Takes a key-down that is not a modifier as the hot key.
    void TakeKey(const MSG& msg);
    void Notify(WORD key, WORD modifiers) const;

    KeyCallback m_callback;
    bool m_bCapturing = false;
    bool m_bFocusLost = false;
};
