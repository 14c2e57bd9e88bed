#pragma once
// The tooltip control ("tooltips_class32"): tools (a rectangle of a window,
// or a whole window) with a text, a string resource or a text asked for with
// TTN_NEEDTEXT; mouse messages come by TTM_RELAYEVENT or, with TTF_SUBCLASS,
// from the tool window itself. After the initial delay over a tool the tip
// shows in a small top-most pop-up below the cursor in the info colours, and
// goes after the autopop delay, when the mouse leaves or a button is pressed.
// All delays run on the window system's clock.

#include <string>
#include <vector>

#include "platform/win32/CommCtrl.h"

namespace lyra {

struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE instance = nullptr;
    bool callback = false; // LPSTR_TEXTCALLBACK
    UINT stringId = 0;     // a string resource of `instance`, when not 0
    std::string text;
    LPARAM lParam = 0;

    // The window the tool is in, as mouse messages name it.
    HWND window() const { return (flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(id) : hwnd; }
};

struct Tooltip {
    HWND hwnd = nullptr;
    std::vector<Tool> tools;
    bool active = true;
    UINT initialDelay = 500;
    UINT autopopDelay = 5000;
    UINT reshowDelay = 100;
    int current = -1;        // the tool the mouse is over
    bool shown = false;      // the tip of `current` is showing
    bool suppressed = false; // a button was pressed over `current`
    DWORD poppedAt = 0;      // when the last tip went, for the reshow delay
    bool everPopped = false;
    std::string shownText;
    HFONT font = nullptr;
    HFONT ownFont = nullptr;
    COLORREF background = CLR_DEFAULT;
    COLORREF textColor = CLR_DEFAULT;
    int maxWidth = -1;

    DWORD style() const;
};

// The tool of `window` (as mouse messages name it) containing the client point, or -1.
int toolAt(const Tooltip& tt, HWND window, POINT pt);

// The text margins inside the frame.
constexpr int kTipMarginX = 3;
constexpr int kTipMarginY = 1;
void paintTooltip(Tooltip& tt, HDC dc);

ATOM registerTooltipClass();

} // namespace lyra
