#pragma once
// CStatic: text, frames, icons and bitmaps ("Static").

#include "platform/afx/window/CWnd.h"
#include "platform/win32/WinDialogs.h"

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)

public:
    // CWnd's Create stays callable beside this one.
    using CWnd::Create;
    BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
    // Answer the image shown before; the control does not own either.
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
};
