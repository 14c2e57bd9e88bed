#pragma once
// What every control of this folder shares: its state object kept in the
// window's first extra slot, its notifications to the parent, and its font
// (the one WM_SETFONT gave, else the system font) selected for a scope.

#include <memory>

#include "platform/win32/WinGdi.h"
#include "platform/win32/WinUser.h"

namespace lyra {

// Bytes of window extra a control class asks for: one pointer to its state.
constexpr int kControlExtraBytes = sizeof(void*);

template <class State>
State* controlState(HWND hwnd) {
    return reinterpret_cast<State*>(GetWindowLongPtr(hwnd, 0));
}
// WM_NCCREATE: the window owns the state from here to WM_NCDESTROY.
template <class State>
State* attachControlState(HWND hwnd, std::unique_ptr<State> state) {
    State* raw = state.release();
    SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(raw));
    return raw;
}
template <class State>
void destroyControlState(HWND hwnd) {
    std::unique_ptr<State> gone(controlState<State>(hwnd));
    SetWindowLongPtr(hwnd, 0, 0);
}

// WM_COMMAND to the parent: control id | code << 16, the control in lParam.
inline void notifyParent(HWND control, WORD code) {
    SendMessage(GetParent(control), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
                reinterpret_cast<LPARAM>(control));
}

inline HFONT fontOrSystem(HFONT font) { return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

// Selects a font into a DC for a scope.
class SelectedFont {
public:
    SelectedFont(HDC dc, HFONT font) : dc_(dc), old_(SelectObject(dc, fontOrSystem(font))) {}
    ~SelectedFont() { SelectObject(dc_, old_); }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A window DC released at the end of the scope.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
    ~WindowDC() { ReleaseDC(hwnd_, dc_); }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    operator HDC() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

// The height of a line of text in the font (ascent + descent).
inline int lineHeightOf(HDC dc, HFONT font) {
    SelectedFont sel(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    return tm.tmHeight;
}

} // namespace lyra
