// The static control's window procedure.

#include <cstdlib>
#include <memory>

#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/static/Static.h"
#include "platform/win32/window/WindowClass.h"

namespace lyra {

namespace {

DWORD staticType(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)) & SS_TYPEMASK; }

// "#id" in a template names an icon or bitmap resource of the module.
void loadImage(HWND hwnd, StaticState& s, LPCSTR name) {
    // A name without "#" loads nothing and leaves the control without an image.
    if (!name || name[0] != '#')
        return;
    const long id = std::strtol(name + 1, nullptr, 10);
    // "#101" gives 101. "#0", "#abc" (which parses as 0) and "#70000" are turned down, as a
    // resource id must be nonzero and fit in 16 bits.
    if (id <= 0 || id > 0xFFFF)
        return;
    auto module = reinterpret_cast<HINSTANCE>(GetWindowLongPtr(hwnd, GWLP_HINSTANCE));
    if (staticType(hwnd) == SS_ICON)
        s.icon = LoadIcon(module, MAKEINTRESOURCE(id));
    else
        s.bitmap = LoadBitmap(module, MAKEINTRESOURCE(id));
    // Stays false when the load failed, so there is nothing to release later.
    s.ownsImage = s.icon || s.bitmap;
}

// Images handed in by STM_SETICON or STM_SETIMAGE belong to whoever sent them and are just
// forgotten here. Clearing the fields makes a second call do nothing.
void releaseImage(StaticState& s) {
    if (s.ownsImage) {
        if (s.icon)
            DestroyIcon(s.icon);
        if (s.bitmap)
            DeleteObject(s.bitmap);
    }
    s.icon = nullptr;
    s.bitmap = nullptr;
    s.ownsImage = false;
}

LRESULT setImage(HWND hwnd, StaticState& s, WPARAM type, LPARAM image) {
    const LRESULT old = type == IMAGE_ICON ? reinterpret_cast<LRESULT>(s.icon) : reinterpret_cast<LRESULT>(s.bitmap);
    if (s.ownsImage)
        releaseImage(s);
    // The new handle stays the caller's: ownsImage is false by now, so releaseImage will not free
    // it when the window goes. A type that is neither icon nor bitmap stores nothing.
    if (type == IMAGE_ICON)
        s.icon = reinterpret_cast<HICON>(image);
    else if (type == IMAGE_BITMAP)
        s.bitmap = reinterpret_cast<HBITMAP>(image);
    InvalidateRect(hwnd, nullptr, TRUE);
    return s.ownsImage ? 0 : old;
}

LRESULT staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled ahead of the state lookup, because this is the message that creates the state.
    if (message == WM_NCCREATE) {
        StaticState* s = attachControlState(hwnd, std::make_unique<StaticState>());
        // The sunken look is drawn by the window's border, so the style bit is turned into an
        // extended style. Doing it this early lets the first WM_NCCALCSIZE leave room for the
        // edge.
        if (GetWindowLongPtr(hwnd, GWL_STYLE) & SS_SUNKEN)
            SetWindowLongPtr(hwnd, GWL_EXSTYLE, GetWindowLongPtr(hwnd, GWL_EXSTYLE) | WS_EX_STATICEDGE);
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        const DWORD type = staticType(hwnd);
        if (type == SS_ICON || type == SS_BITMAP) {
            loadImage(hwnd, *s, cs ? cs->lpszName : nullptr);
            return DefWindowProc(hwnd, message, wParam, 0) ? TRUE : FALSE; // the name is not the text
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    StaticState* s = staticState(hwnd);
    // Some messages come before WM_NCCREATE, and others may come after the state has been
    // destroyed.
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        // Must come before the state is destroyed, since the image handles are kept in it.
        releaseImage(*s);
        destroyControlState<StaticState>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCHITTEST:
        if (!(GetWindowLongPtr(hwnd, GWL_STYLE) & SS_NOTIFY))
            return HTTRANSPARENT; // labels leave the mouse to what is behind them
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETFONT:
        // The font stays the sender's and is not deleted with the control. lParam says whether to
        // repaint now.
        s->font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT: {
        // The default procedure stores the text first; the later paint reads it back through
        // GetWindowText.
        const LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        return 1; // painting covers every pixel
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintStatic(hwnd, dc, *s);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // The mouse gets here just for controls with SS_NOTIFY, because the others answer the hit test
    // with HTTRANSPARENT.
    case WM_LBUTTONDOWN:
        notifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        notifyParent(hwnd, STN_DBLCLK);
        return 0;
    case STM_SETICON:
        // STM_SETICON carries the handle in wParam, while STM_SETIMAGE has the type there and the
        // handle in lParam.
        return setImage(hwnd, *s, IMAGE_ICON, static_cast<LPARAM>(wParam));
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(s->icon);
    case STM_SETIMAGE:
        return setImage(hwnd, *s, wParam, lParam);
    case STM_GETIMAGE:
        // Any type other than IMAGE_ICON is answered with the bitmap, which may be null.
        return wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(s->icon) : reinterpret_cast<LRESULT>(s->bitmap);
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

// Null until WM_NCCREATE has attached the state, so callers must check the result.
StaticState* staticState(HWND hwnd) { return controlState<StaticState>(hwnd); }

ATOM registerStaticClass() {
    WNDCLASS wc{};
    // Needed for WM_LBUTTONDBLCLK to arrive at all; without it the second click would come as
    // WM_LBUTTONDOWN and the parent would get STN_CLICKED twice and no STN_DBLCLK.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = staticProc;
    wc.cbWndExtra = kControlExtraBytes;
    wc.lpszClassName = "Static";
    return registerSystemClass(wc);
}

} // namespace lyra
