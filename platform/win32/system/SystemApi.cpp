// System colours, metrics and parameters: the classic look at 96 dpi.

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/win32/WinSystem.h"
#include "platform/win32/WinUser.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/gdi/GdiObject.h"
#include "platform/win32/resource/Resources.h"
#include "platform/win32/window/Window.h"

namespace {

// The classic scheme, by COLOR_ index.
constexpr std::array<COLORREF, COLOR_COUNT> kClassic = {
    RGB(212, 208, 200), // COLOR_SCROLLBAR
    RGB(58, 110, 165),  // COLOR_BACKGROUND
    RGB(10, 36, 106),   // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(212, 208, 200), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(212, 208, 200), // COLOR_ACTIVEBORDER
    RGB(212, 208, 200), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(10, 36, 106),   // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200), // COLOR_3DFACE
    RGB(128, 128, 128), // COLOR_3DSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(212, 208, 200), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_3DHILIGHT
    RGB(64, 64, 64),    // COLOR_3DDKSHADOW
    RGB(212, 208, 200), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(181, 181, 181), // 25, unused
    RGB(0, 0, 128),     // COLOR_HOTLIGHT
    RGB(166, 202, 240), // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192), // COLOR_GRADIENTINACTIVECAPTION
};

// The current colours, which start as the classic scheme. An array of atomics cannot be copied
// from kClassic, so a second static fills it, once, on the first call from whichever thread.
// Atomic entries let GetSysColor read without a lock while SetSysColors writes.
std::array<std::atomic<COLORREF>, COLOR_COUNT>& colors() {
    static std::array<std::atomic<COLORREF>, COLOR_COUNT> c;
    static const bool filled = [] {
        for (std::size_t i = 0; i < c.size(); ++i)
            c[i] = kClassic[i];
        return true;
    }();
    (void)filled;
    return c;
}

// Holds a meaningful rectangle only while g_workAreaSet is true.
RECT g_workArea{};
bool g_workAreaSet = false;

// Height 0 means the default for the user's language. Negative heights ask for character height,
// not cell height: at 96 dpi 8 points are 10.67 pixels, hence -11, and 9 points are 12. The face
// name is copied without a bound, so it must fit lfFaceName with its terminator.
LOGFONT uiFont(bool bold, int height) {
    LOGFONT lf{};
    const bool japanese = lyra::userLanguage() == lyra::Language::Japanese;
    lf.lfHeight = height ? height : (japanese ? -12 : -11);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = japanese ? SHIFTJIS_CHARSET : ANSI_CHARSET;
    std::strcpy(lf.lfFaceName, japanese ? "ＭＳ Ｐゴシック" : "MS Sans Serif");
    return lf;
}

} // namespace

// An index out of range answers 0, the same value as black, so callers cannot tell the two apart.
DWORD GetSysColor(int index) {
    if (index < 0 || index >= COLOR_COUNT)
        return 0;
    return colors()[static_cast<std::size_t>(index)];
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= COLOR_COUNT)
        return nullptr;
    // The brushes for all indices are made together on the first call, and later calls hand out
    // the same handles. Each is given its index rather than the present colour, and SetSysColors
    // does not rebuild this table.
    static std::array<HBRUSH, COLOR_COUNT> brushes = [] {
        std::array<HBRUSH, COLOR_COUNT> b{};
        for (int i = 0; i < COLOR_COUNT; ++i)
            b[static_cast<std::size_t>(i)] =
                static_cast<HBRUSH>(lyra::addGdiObject(lyra::GdiObject{lyra::BrushData{0, 0, i, nullptr}, true}));
        return b;
    }();
    return brushes[static_cast<std::size_t>(index)];
}

BOOL SetSysColors(int count, const int* indices, const COLORREF* values) {
    // A count of 0 is accepted with null arrays and still sends the notifications below.
    if (count < 0 || (count > 0 && (!indices || !values)))
        return FALSE;
    // Indices out of range are skipped without failing the call. The mask drops the top byte,
    // leaving red, green and blue. All values are stored before the first message goes out, so a
    // handler that calls GetSysColor sees the full new scheme.
    for (int i = 0; i < count; ++i)
        if (indices[i] >= 0 && indices[i] < COLOR_COUNT)
            colors()[static_cast<std::size_t>(indices[i])] = values[i] & 0xFFFFFF;
    // A copy, because SendMessage runs window procedures, which may create or destroy top-level
    // windows and change the desktop's list during the loop.
    const std::vector<HWND> tops = lyra::desktop().children;
    for (HWND t : tops) {
        SendMessage(t, WM_SYSCOLORCHANGE, 0, 0);
        InvalidateRect(t, nullptr, TRUE);
    }
    return TRUE;
}

// Screen sizes are asked of the desktop at each call; the rest are constants. Several must agree
// with the figures SystemParametersInfo gives for SPI_GETNONCLIENTMETRICS, so change both
// together.
int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return lyra::Desktop::instance().width();
    case SM_CYSCREEN:
        return lyra::Desktop::instance().height();
    // The screen height less one caption of 19: 768 gives 749.
    case SM_CYFULLSCREEN:
        return lyra::Desktop::instance().height() - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 16;
    // One pixel more than iCaptionHeight (18), as on Windows; the menu height and the small
    // caption (15 against 14) follow the same pattern.
    case SM_CYCAPTION:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
        return 3;
    // The fixed frame's 3 plus the iBorderWidth of 1.
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CYMENU:
        return 19;
    case SM_CXMIN:
        return 112;
    // A caption of 19 between two frames of 4.
    case SM_CYMIN:
        return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYSMCAPTION:
        return 15;
    case SM_CXSMSIZE:
        return 12;
    case SM_CYSMSIZE:
        return 14;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 13;
    default:
        return 0;
    }
}

BOOL SystemParametersInfo(UINT action, UINT, PVOID pv, UINT) {
    switch (action) {
    // Without a work area set by the program this is the whole desktop, measured at each call.
    case SPI_GETWORKAREA: {
        if (!pv)
            return FALSE;
        *static_cast<RECT*>(pv) =
            g_workAreaSet ? g_workArea
                          : RECT{0, 0, lyra::Desktop::instance().width(), lyra::Desktop::instance().height()};
        return TRUE;
    }
    // A rectangle is stored as given, with no check against the screen; null goes back to the
    // whole desktop.
    case SPI_SETWORKAREA:
        if (pv) {
            g_workArea = *static_cast<RECT*>(pv);
            g_workAreaSet = true;
        } else {
            g_workAreaSet = false;
        }
        return TRUE;
    case SPI_GETNONCLIENTMETRICS: {
        auto* m = static_cast<NONCLIENTMETRICS*>(pv);
        // The caller must fill in cbSize beforehand; any other size is refused before a field is
        // written.
        if (!m || m->cbSize != sizeof(NONCLIENTMETRICS))
            return FALSE;
        m->iBorderWidth = 1;
        m->iScrollWidth = 16;
        m->iScrollHeight = 16;
        m->iCaptionWidth = 18;
        m->iCaptionHeight = 18;
        // Captions are bold, the other fonts normal. All follow the user's language at the time of
        // the call, so a program that keeps them does not see a later change.
        m->lfCaptionFont = uiFont(true, 0);
        m->iSmCaptionWidth = 12;
        m->iSmCaptionHeight = 14;
        m->lfSmCaptionFont = uiFont(true, 0);
        m->iMenuWidth = 18;
        m->iMenuHeight = 18;
        m->lfMenuFont = uiFont(false, 0);
        m->lfStatusFont = uiFont(false, 0);
        m->lfMessageFont = uiFont(false, 0);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Uses the same choice as the resource lookup, so setUserLanguageOverride changes both together.
LANGID GetUserDefaultLangID() {
    return lyra::userLanguage() == lyra::Language::Japanese ? LANG_JAPANESE_JP : LANG_ENGLISH_US;
}
// An LCID carries the language id in its low word, and zero above it means the default sort order,
// so plain widening is enough.
LCID GetUserDefaultLCID() { return GetUserDefaultLangID(); }
LANGID GetSystemDefaultLangID() { return GetUserDefaultLangID(); }

namespace lyra {
// Atomic, so beeps from several threads are all counted.
std::atomic<int> g_beeps{0};
int beepCount() { return g_beeps; }
} // namespace lyra

// Makes no sound: the call is only counted, for beepCount to report, and the beep type is ignored.
BOOL MessageBeep(UINT) {
    ++lyra::g_beeps;
    return TRUE;
}
