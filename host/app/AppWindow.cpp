/*
 * Ties a C++ object to one window through the window's user data. create() passes the object
 * along, windowProc stores it at WM_NCCREATE and hands each later message to onMessage, and
 * WM_NCDESTROY cuts the tie. Messages that arrive without an object go to DefWindowProc.
 */
#include "host/app/AppWindow.h"

namespace lyra::host::app {

AppWindow::~AppWindow() {
    if (hwnd_ && IsWindow(hwnd_)) {
        // The derived part is already gone here, so the link is cut first and the messages of
        // DestroyWindow bypass onMessage.
        SetWindowLongPtr(hwnd_, GWLP_USERDATA, 0);
        const HWND h = hwnd_;
        hwnd_ = nullptr;
        DestroyWindow(h);
    }
}

void AppWindow::registerClass(const char* name, UINT style, int background) {
    WNDCLASS existing{};
    if (GetClassInfo(GetModuleHandle(nullptr), name, &existing))
        return;
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(background);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

bool AppWindow::create(const char* className, DWORD exStyle, const char* title, DWORD style, const RECT& rect,
                       HWND parent, UINT id) {
    // For a child window the menu parameter carries its control id.
    HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
    return CreateWindowEx(exStyle, className, title, style, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, parent, menu, GetModuleHandle(nullptr), this) != nullptr;
}

LRESULT AppWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK AppWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<AppWindow*>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<AppWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // self is used again after this call, so onMessage must not delete the object.
    const LRESULT result = self->onMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}

} // namespace lyra::host::app
