/*
 * Gives drawing and layout code the desktop's colours, sizes, fonts and work area, and the user's
 * language. The COLOR_, SM_ and SPI_ constants are not values themselves but selectors, passed to
 * GetSysColor, GetSystemMetrics and SystemParametersInfo. Colours are shared by the whole desktop,
 * so code that keeps one from GetSysColor must read it again on WM_SYSCOLORCHANGE.
 */
#pragma once
// System colours, metrics and parameters: the classic look at 96 pixels per
// inch; the user's language.

#include "platform/win32/WinGdi.h"

// ---- colours ------------------------------------------------------------------
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1; // the desktop
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
// As a class background this is passed as (HBRUSH)(COLOR_WINDOW + 1), that is 6; the added one
// keeps index 0, COLOR_SCROLLBAR, distinct from a null brush.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
// The 3D names share the index of their button colour, so setting one through SetSysColors changes
// the other too.
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
// One past the highest index, 28, not the number of names: 25 has no constant here, and the
// aliases add none.
constexpr int COLOR_COUNT = 29;

DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index); // a stock brush: never deleted
// Changes colours for the whole desktop and sends WM_SYSCOLORCHANGE to every
// top-level window.
BOOL SetSysColors(int count, const int* indices, const COLORREF* colors);

// ---- metrics ---------------------------------------------------------------------
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
// The same index as SM_CXDLGFRAME, so a switch over metrics cannot have a case for both names.
constexpr int SM_CXFIXEDFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYFIXEDFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
// The numbering has gaps, here from 17 to 20, so the indices cannot be walked as a dense range.
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CXSIZEFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CYSIZEFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CYSMCAPTION = 51;
constexpr int SM_CXSMSIZE = 52;
constexpr int SM_CYSMSIZE = 53;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;
constexpr int SM_CXMENUCHECK = 71;
constexpr int SM_CYMENUCHECK = 72;
int GetSystemMetrics(int index);

// ---- parameters --------------------------------------------------------------------
struct NONCLIENTMETRICS {
    // Holds sizeof(NONCLIENTMETRICS), filled in by the caller before the query.
    UINT cbSize;
    int iBorderWidth;
    int iScrollWidth;
    int iScrollHeight;
    int iCaptionWidth;
    int iCaptionHeight;
    LOGFONT lfCaptionFont;
    int iSmCaptionWidth;
    int iSmCaptionHeight;
    LOGFONT lfSmCaptionFont;
    int iMenuWidth;
    int iMenuHeight;
    LOGFONT lfMenuFont;
    LOGFONT lfStatusFont;
    LOGFONT lfMessageFont;
};
constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029; // pv: NONCLIENTMETRICS* with cbSize set
constexpr UINT SPI_GETWORKAREA = 0x0030;         // pv: RECT*, the desktop less nothing
constexpr UINT SPI_SETWORKAREA = 0x002F;
// The action decides what pvParam must point to; as it is a void pointer, the compiler cannot
// catch a mismatched record.
BOOL SystemParametersInfo(UINT action, UINT uiParam, PVOID pvParam, UINT winIni);

// ---- language ------------------------------------------------------------------------
constexpr LANGID LANG_ENGLISH_US = 0x0409;
constexpr LANGID LANG_JAPANESE_JP = 0x0411;
// Keeps the low ten bits, the language without its regional variant: 0x0409 & 0x3FF gives 0x09,
// and 0x0411 gives 0x11.
constexpr WORD PRIMARYLANGID(LANGID id) { return static_cast<WORD>(id & 0x3FF); }
// Compare this with the result of PRIMARYLANGID, not with a whole LANGID: 0x0409 is not equal to
// 0x09.
constexpr WORD LANG_ENGLISH = 0x09;
constexpr WORD LANG_JAPANESE = 0x11;
// From the user's language (lyra::userLanguage): 0x0411 or 0x0409.
LANGID GetUserDefaultLangID();
// An LCID is 32 bits wide, while a LANGID is 16.
LCID GetUserDefaultLCID();
LANGID GetSystemDefaultLangID();

BOOL MessageBeep(UINT type); // type: MB_OK or an MB_ICON* sound (WinDialogs.h); silent, counted for tests
namespace lyra {
// Reads the MessageBeep count, so a test can compare it before and after an action.
int beepCount();
} // namespace lyra
