#pragma once
// The common controls: image lists, toolbar, tooltips, rebar, trackbar,
// up-down, hot key and list view. Each control is a system window class
// (platform/win32/controls/<name>/); its messages, styles, notification codes
// and records are those of Win32, so code written against Win32 reads the
// same here. Notifications are WM_NOTIFY records that start with an NMHDR.

#include "platform/win32/WinUser.h"

// ---- initialisation ----------------------------------------------------------------
// The classes are registered with the first class lookup; these only make sure.
struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
using LPINITCOMMONCONTROLSEX = INITCOMMONCONTROLSEX*;
constexpr DWORD ICC_LISTVIEW_CLASSES = 0x00000001;
constexpr DWORD ICC_TREEVIEW_CLASSES = 0x00000002;
constexpr DWORD ICC_BAR_CLASSES = 0x00000004; // toolbar, status bar, trackbar, tooltips
constexpr DWORD ICC_TAB_CLASSES = 0x00000008;
constexpr DWORD ICC_UPDOWN_CLASS = 0x00000010;
constexpr DWORD ICC_PROGRESS_CLASS = 0x00000020;
constexpr DWORD ICC_HOTKEY_CLASS = 0x00000040;
constexpr DWORD ICC_ANIMATE_CLASS = 0x00000080;
constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
constexpr DWORD ICC_DATE_CLASSES = 0x00000100;
constexpr DWORD ICC_USEREX_CLASSES = 0x00000200;
constexpr DWORD ICC_COOL_CLASSES = 0x00000400; // rebar
void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// ---- styles every bar control shares -------------------------------------------------
constexpr DWORD CCS_TOP = 0x00000001;
constexpr DWORD CCS_NOMOVEY = 0x00000002;
constexpr DWORD CCS_BOTTOM = 0x00000003;
constexpr DWORD CCS_NORESIZE = 0x00000004;      // keeps the size it was given
constexpr DWORD CCS_NOPARENTALIGN = 0x00000008; // stays where it was put
constexpr DWORD CCS_ADJUSTABLE = 0x00000020;
constexpr DWORD CCS_NODIVIDER = 0x00000040; // no two-pixel line along the top
constexpr DWORD CCS_VERT = 0x00000080;

// ---- notifications every control shares ------------------------------------------------
constexpr UINT NM_FIRST = 0U - 0U;
constexpr UINT NM_OUTOFMEMORY = NM_FIRST - 1;
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RETURN = NM_FIRST - 4;
constexpr UINT NM_RCLICK = NM_FIRST - 5;
constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;
constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12;
constexpr UINT NM_HOVER = NM_FIRST - 13;
constexpr UINT NM_RELEASEDCAPTURE = NM_FIRST - 16;

constexpr UINT LVN_FIRST = 0U - 100U;
constexpr UINT LVN_LAST = 0U - 199U;
constexpr UINT TTN_FIRST = 0U - 520U;
constexpr UINT TTN_LAST = 0U - 549U;
constexpr UINT TBN_FIRST = 0U - 700U;
constexpr UINT TBN_LAST = 0U - 720U;
constexpr UINT UDN_FIRST = 0U - 721U;
constexpr UINT UDN_LAST = 0U - 740U;
constexpr UINT RBN_FIRST = 0U - 831U;
constexpr UINT RBN_LAST = 0U - 859U;

// ---- image lists ----------------------------------------------------------------------
// Images of one size side by side, each with an optional mask (white where
// the image is transparent).
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLORDDB = 0x00FE;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

constexpr UINT ILD_NORMAL = 0x0000;      // the list's background colour under the mask, if it has one
constexpr UINT ILD_TRANSPARENT = 0x0001; // the destination shows through the mask
constexpr UINT ILD_MASK = 0x0010;        // the mask alone: black where the image is opaque

constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Adds the bitmap's width / cx images (the mask may be null); answers the
// index of the first, -1 on failure. The bitmaps are copied.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// The mask is made of the pixels of the colour given (CLR_DEFAULT: the
// bitmap's top-left pixel).
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor);
BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
BOOL ImageList_Remove(HIMAGELIST list, int index); // -1: all
inline BOOL ImageList_RemoveAll(HIMAGELIST list) { return ImageList_Remove(list, -1); }
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

// ---- toolbar ------------------------------------------------------------------------------
inline constexpr const char* TOOLBARCLASSNAME = "ToolbarWindow32";

constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100; // the toolbar makes its own tooltip control
constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
constexpr DWORD TBSTYLE_ALTDRAG = 0x0400;
constexpr DWORD TBSTYLE_FLAT = 0x0800; // no button frames until the mouse is over one
constexpr DWORD TBSTYLE_LIST = 0x1000;
constexpr DWORD TBSTYLE_CUSTOMERASE = 0x2000;
constexpr DWORD TBSTYLE_REGISTERDROP = 0x4000;
constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;

// Button styles (TBBUTTON::fsStyle).
constexpr BYTE TBSTYLE_BUTTON = 0x00;
constexpr BYTE TBSTYLE_SEP = 0x01; // a gap; its iBitmap, when not 0, is its width
constexpr BYTE TBSTYLE_CHECK = 0x02;
constexpr BYTE TBSTYLE_GROUP = 0x04;
constexpr BYTE TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK; // one of a run of them is checked
constexpr BYTE TBSTYLE_DROPDOWN = 0x08;
constexpr BYTE TBSTYLE_AUTOSIZE = 0x10;
constexpr BYTE TBSTYLE_NOPREFIX = 0x20;
constexpr BYTE BTNS_BUTTON = TBSTYLE_BUTTON;
constexpr BYTE BTNS_SEP = TBSTYLE_SEP;
constexpr BYTE BTNS_CHECK = TBSTYLE_CHECK;
constexpr BYTE BTNS_GROUP = TBSTYLE_GROUP;
constexpr BYTE BTNS_CHECKGROUP = TBSTYLE_CHECKGROUP;
constexpr BYTE BTNS_DROPDOWN = TBSTYLE_DROPDOWN;
constexpr BYTE BTNS_AUTOSIZE = TBSTYLE_AUTOSIZE;
constexpr BYTE BTNS_NOPREFIX = TBSTYLE_NOPREFIX;

constexpr DWORD TBSTYLE_EX_DRAWDDARROWS = 0x00000001;
constexpr DWORD TBSTYLE_EX_MIXEDBUTTONS = 0x00000008;
constexpr DWORD TBSTYLE_EX_HIDECLIPPEDBUTTONS = 0x00000010;
constexpr DWORD TBSTYLE_EX_DOUBLEBUFFER = 0x00000080;

// Button states (TBBUTTON::fsState).
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
constexpr BYTE TBSTATE_WRAP = 0x20; // the next button starts a new row
constexpr BYTE TBSTATE_ELLIPSES = 0x40;
constexpr BYTE TBSTATE_MARKED = 0x80;

struct TBBUTTON {
    int iBitmap; // image index; a separator's width
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    BYTE bReserved[sizeof(void*) - 2];
    DWORD_PTR dwData;
    INT_PTR iString;
};
using LPTBBUTTON = TBBUTTON*;
using LPCTBBUTTON = const TBBUTTON*;

// TB_ADDBITMAP: a bitmap resource of a module (hInst, nID), or a bitmap
// handle in nID with hInst null.
struct TBADDBITMAP {
    HINSTANCE hInst;
    UINT_PTR nID;
};
using LPTBADDBITMAP = TBADDBITMAP*;
inline const HINSTANCE HINST_COMMCTRL = reinterpret_cast<HINSTANCE>(-1);

constexpr DWORD TBIF_IMAGE = 0x00000001;
constexpr DWORD TBIF_TEXT = 0x00000002;
constexpr DWORD TBIF_STATE = 0x00000004;
constexpr DWORD TBIF_STYLE = 0x00000008;
constexpr DWORD TBIF_LPARAM = 0x00000010;
constexpr DWORD TBIF_COMMAND = 0x00000020;
constexpr DWORD TBIF_SIZE = 0x00000040;
constexpr DWORD TBIF_BYINDEX = 0x80000000; // wParam is an index, not a command
struct TBBUTTONINFO {
    UINT cbSize;
    DWORD dwMask;
    int idCommand;
    int iImage;
    BYTE fsState;
    BYTE fsStyle;
    WORD cx;
    DWORD_PTR lParam;
    LPSTR pszText;
    int cchText;
};
using LPTBBUTTONINFO = TBBUTTONINFO*;

constexpr UINT TB_ENABLEBUTTON = WM_USER + 1; // wParam command, lParam enable
constexpr UINT TB_CHECKBUTTON = WM_USER + 2;  // wParam command, lParam check
constexpr UINT TB_PRESSBUTTON = WM_USER + 3;
constexpr UINT TB_HIDEBUTTON = WM_USER + 4;
constexpr UINT TB_INDETERMINATE = WM_USER + 5;
constexpr UINT TB_MARKBUTTON = WM_USER + 6;
constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
constexpr UINT TB_ISBUTTONPRESSED = WM_USER + 11;
constexpr UINT TB_ISBUTTONHIDDEN = WM_USER + 12;
constexpr UINT TB_ISBUTTONINDETERMINATE = WM_USER + 13;
constexpr UINT TB_ISBUTTONHIGHLIGHTED = WM_USER + 14;
constexpr UINT TB_SETSTATE = WM_USER + 17;     // wParam command, lParam state
constexpr UINT TB_GETSTATE = WM_USER + 18;     // -1 for an unknown command
constexpr UINT TB_ADDBITMAP = WM_USER + 19;    // wParam image count, lParam TBADDBITMAP*; answers the first index
constexpr UINT TB_ADDBUTTONS = WM_USER + 20;   // wParam count, lParam TBBUTTON*
constexpr UINT TB_INSERTBUTTON = WM_USER + 21; // wParam index, lParam TBBUTTON*
constexpr UINT TB_DELETEBUTTON = WM_USER + 22; // wParam index
constexpr UINT TB_GETBUTTON = WM_USER + 23;    // wParam index, lParam TBBUTTON*
constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
constexpr UINT TB_SAVERESTORE = WM_USER + 26;
constexpr UINT TB_CUSTOMIZE = WM_USER + 27;
constexpr UINT TB_ADDSTRING = WM_USER + 28;
constexpr UINT TB_GETITEMRECT = WM_USER + 29; // wParam index, lParam RECT*
constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
constexpr UINT TB_SETBUTTONSIZE = WM_USER + 31; // lParam MAKELONG(cx, cy)
constexpr UINT TB_SETBITMAPSIZE = WM_USER + 32; // lParam MAKELONG(cx, cy)
constexpr UINT TB_AUTOSIZE = WM_USER + 33;
constexpr UINT TB_GETTOOLTIPS = WM_USER + 35;
constexpr UINT TB_SETTOOLTIPS = WM_USER + 36; // wParam the tooltip control
constexpr UINT TB_SETPARENT = WM_USER + 37;
constexpr UINT TB_SETROWS = WM_USER + 39;
constexpr UINT TB_GETROWS = WM_USER + 40;
constexpr UINT TB_SETCMDID = WM_USER + 42;
constexpr UINT TB_CHANGEBITMAP = WM_USER + 43;
constexpr UINT TB_GETBITMAP = WM_USER + 44;
constexpr UINT TB_GETBUTTONTEXT = WM_USER + 45;
constexpr UINT TB_REPLACEBITMAP = WM_USER + 46;
constexpr UINT TB_SETINDENT = WM_USER + 47;
constexpr UINT TB_SETIMAGELIST = WM_USER + 48;
constexpr UINT TB_GETIMAGELIST = WM_USER + 49;
constexpr UINT TB_GETRECT = WM_USER + 51; // wParam command, lParam RECT*
constexpr UINT TB_SETHOTIMAGELIST = WM_USER + 52;
constexpr UINT TB_GETHOTIMAGELIST = WM_USER + 53;
constexpr UINT TB_SETDISABLEDIMAGELIST = WM_USER + 54;
constexpr UINT TB_GETDISABLEDIMAGELIST = WM_USER + 55;
constexpr UINT TB_SETSTYLE = WM_USER + 56;
constexpr UINT TB_GETSTYLE = WM_USER + 57;
constexpr UINT TB_GETBUTTONSIZE = WM_USER + 58; // answers MAKELONG(cx, cy)
constexpr UINT TB_SETBUTTONWIDTH = WM_USER + 59;
constexpr UINT TB_SETMAXTEXTROWS = WM_USER + 60;
constexpr UINT TB_GETTEXTROWS = WM_USER + 61;
constexpr UINT TB_GETBUTTONINFO = WM_USER + 65; // wParam command (or index), lParam TBBUTTONINFO*
constexpr UINT TB_SETBUTTONINFO = WM_USER + 66;
constexpr UINT TB_HITTEST = WM_USER + 69; // lParam POINT*; answers the index, or -1 - index of a separator
constexpr UINT TB_SETDRAWTEXTFLAGS = WM_USER + 70;
constexpr UINT TB_GETHOTITEM = WM_USER + 71;
constexpr UINT TB_SETHOTITEM = WM_USER + 72;
constexpr UINT TB_MOVEBUTTON = WM_USER + 82;
constexpr UINT TB_GETMAXSIZE = WM_USER + 83; // lParam SIZE*
constexpr UINT TB_SETEXTENDEDSTYLE = WM_USER + 84;
constexpr UINT TB_GETEXTENDEDSTYLE = WM_USER + 85;
constexpr UINT TB_GETPADDING = WM_USER + 86;
constexpr UINT TB_SETPADDING = WM_USER + 87;

constexpr UINT TBN_GETBUTTONINFO = TBN_FIRST - 0;
constexpr UINT TBN_BEGINDRAG = TBN_FIRST - 1;
constexpr UINT TBN_ENDDRAG = TBN_FIRST - 2;
constexpr UINT TBN_DROPDOWN = TBN_FIRST - 10;
constexpr UINT TBN_HOTITEMCHANGE = TBN_FIRST - 13;

// TBN_BEGINDRAG, TBN_ENDDRAG, TBN_DROPDOWN.
struct NMTOOLBAR {
    NMHDR hdr;
    int iItem;
    TBBUTTON tbButton;
    int cchText;
    LPSTR pszText;
    RECT rcButton;
};
using LPNMTOOLBAR = NMTOOLBAR*;

constexpr DWORD HICF_MOUSE = 0x00000001;
constexpr DWORD HICF_ARROWKEYS = 0x00000002;
constexpr DWORD HICF_LEAVING = 0x00000020;
// TBN_HOTITEMCHANGE.
struct NMTBHOTITEM {
    NMHDR hdr;
    int idOld;
    int idNew;
    DWORD dwFlags;
};
using LPNMTBHOTITEM = NMTBHOTITEM*;

// ---- tooltips ----------------------------------------------------------------------------------
inline constexpr const char* TOOLTIPS_CLASS = "tooltips_class32";

constexpr DWORD TTS_ALWAYSTIP = 0x01; // also while the owner's window is inactive
constexpr DWORD TTS_NOPREFIX = 0x02;
constexpr DWORD TTS_NOANIMATE = 0x10;
constexpr DWORD TTS_NOFADE = 0x20;
constexpr DWORD TTS_BALLOON = 0x40;

constexpr UINT TTF_IDISHWND = 0x0001; // uId is the tool's window; the whole window is the tool
constexpr UINT TTF_CENTERTIP = 0x0002;
constexpr UINT TTF_RTLREADING = 0x0004;
constexpr UINT TTF_SUBCLASS = 0x0010; // the tooltip watches the tool window's mouse messages itself
constexpr UINT TTF_TRACK = 0x0020;
constexpr UINT TTF_ABSOLUTE = 0x0080;
constexpr UINT TTF_TRANSPARENT = 0x0100;
constexpr UINT TTF_DI_SETITEM = 0x8000;

constexpr WPARAM TTDT_AUTOMATIC = 0; // initial = n, autopop = 10 n, reshow = n / 5
constexpr WPARAM TTDT_RESHOW = 1;
constexpr WPARAM TTDT_AUTOPOP = 2;
constexpr WPARAM TTDT_INITIAL = 3;

// The text is asked for with TTN_NEEDTEXT each time the tip shows.
inline const LPSTR LPSTR_TEXTCALLBACK = reinterpret_cast<LPSTR>(-1);

struct TOOLINFO {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;       // the window the tool is in, which gets the notifications
    UINT_PTR uId;    // the tool's id, or with TTF_IDISHWND its window
    RECT rect;       // in hwnd's client coordinates
    HINSTANCE hinst; // with a numeric lpszText: the module of the string resource
    LPSTR lpszText;  // text, LPSTR_TEXTCALLBACK, or MAKEINTRESOURCE(string id)
    LPARAM lParam;
    void* lpReserved;
};
using LPTOOLINFO = TOOLINFO*;
using TTTOOLINFO = TOOLINFO;
// The first record size (without lParam), which older callers pass in cbSize.
constexpr UINT TTTOOLINFO_V1_SIZE = offsetof(TOOLINFO, lParam);

// TTN_NEEDTEXT / TTN_GETDISPINFO: the tool's window fills lpszText (a
// string that outlives the call), szText, or hinst with a string id in lpszText.
struct NMTTDISPINFO {
    NMHDR hdr; // idFrom: the tool's id (its window with TTF_IDISHWND)
    LPSTR lpszText;
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
using LPNMTTDISPINFO = NMTTDISPINFO*;
using TOOLTIPTEXT = NMTTDISPINFO;
using LPTOOLTIPTEXT = NMTTDISPINFO*;

struct TTHITTESTINFO {
    HWND hwnd;
    POINT pt;
    TOOLINFO ti;
};
using LPTTHITTESTINFO = TTHITTESTINFO*;

constexpr UINT TTM_ACTIVATE = WM_USER + 1;     // wParam TRUE / FALSE
constexpr UINT TTM_SETDELAYTIME = WM_USER + 3; // wParam TTDT_*, lParam milliseconds (-1: default)
constexpr UINT TTM_ADDTOOL = WM_USER + 4;      // lParam TOOLINFO*
constexpr UINT TTM_DELTOOL = WM_USER + 5;      // lParam TOOLINFO* (hwnd, uId)
constexpr UINT TTM_NEWTOOLRECT = WM_USER + 6;  // lParam TOOLINFO* (hwnd, uId, rect)
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;   // lParam MSG* of a mouse message in a tool window
constexpr UINT TTM_GETTOOLINFO = WM_USER + 8;
constexpr UINT TTM_SETTOOLINFO = WM_USER + 9;
constexpr UINT TTM_HITTEST = WM_USER + 10; // lParam TTHITTESTINFO*
constexpr UINT TTM_GETTEXT = WM_USER + 11; // lParam TOOLINFO* whose lpszText receives the text
constexpr UINT TTM_UPDATETIPTEXT = WM_USER + 12;
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
constexpr UINT TTM_ENUMTOOLS = WM_USER + 14;
constexpr UINT TTM_GETCURRENTTOOL = WM_USER + 15;
constexpr UINT TTM_WINDOWFROMPOINT = WM_USER + 16;
constexpr UINT TTM_TRACKACTIVATE = WM_USER + 17;
constexpr UINT TTM_TRACKPOSITION = WM_USER + 18;
constexpr UINT TTM_SETTIPBKCOLOR = WM_USER + 19;
constexpr UINT TTM_SETTIPTEXTCOLOR = WM_USER + 20;
constexpr UINT TTM_GETDELAYTIME = WM_USER + 21;
constexpr UINT TTM_GETTIPBKCOLOR = WM_USER + 22;
constexpr UINT TTM_GETTIPTEXTCOLOR = WM_USER + 23;
constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
constexpr UINT TTM_GETMAXTIPWIDTH = WM_USER + 25;
constexpr UINT TTM_SETMARGIN = WM_USER + 26;
constexpr UINT TTM_GETMARGIN = WM_USER + 27;
constexpr UINT TTM_POP = WM_USER + 28;
constexpr UINT TTM_UPDATE = WM_USER + 29;

constexpr UINT TTN_GETDISPINFO = TTN_FIRST - 0;
constexpr UINT TTN_NEEDTEXT = TTN_GETDISPINFO;
constexpr UINT TTN_SHOW = TTN_FIRST - 1; // answer TRUE when the tip was placed by the receiver
constexpr UINT TTN_POP = TTN_FIRST - 2;

// ---- rebar -------------------------------------------------------------------------------------
inline constexpr const char* REBARCLASSNAME = "ReBarWindow32";

constexpr DWORD RBS_TOOLTIPS = 0x0100;
constexpr DWORD RBS_VARHEIGHT = 0x0200;
constexpr DWORD RBS_BANDBORDERS = 0x0400; // etched lines between bands and rows
constexpr DWORD RBS_FIXEDORDER = 0x0800;
constexpr DWORD RBS_REGISTERDROP = 0x1000;
constexpr DWORD RBS_AUTOSIZE = 0x2000;
constexpr DWORD RBS_VERTICALGRIPPER = 0x4000;
constexpr DWORD RBS_DBLCLKTOGGLE = 0x8000;

constexpr UINT RBBS_BREAK = 0x0001; // the band starts a new row
constexpr UINT RBBS_FIXEDSIZE = 0x0002;
constexpr UINT RBBS_CHILDEDGE = 0x0004; // a two-pixel margin above and below the child
constexpr UINT RBBS_HIDDEN = 0x0008;
constexpr UINT RBBS_NOVERT = 0x0010;
constexpr UINT RBBS_FIXEDBMP = 0x0020;
constexpr UINT RBBS_VARIABLEHEIGHT = 0x0040;
constexpr UINT RBBS_GRIPPERALWAYS = 0x0080;
constexpr UINT RBBS_NOGRIPPER = 0x0100;
constexpr UINT RBBS_USECHEVRON = 0x0200;
constexpr UINT RBBS_HIDETITLE = 0x0400;
constexpr UINT RBBS_TOPALIGN = 0x0800;

constexpr UINT RBBIM_STYLE = 0x0001;
constexpr UINT RBBIM_COLORS = 0x0002;
constexpr UINT RBBIM_TEXT = 0x0004;
constexpr UINT RBBIM_IMAGE = 0x0008;
constexpr UINT RBBIM_CHILD = 0x0010;
constexpr UINT RBBIM_CHILDSIZE = 0x0020;
constexpr UINT RBBIM_SIZE = 0x0040;
constexpr UINT RBBIM_BACKGROUND = 0x0080;
constexpr UINT RBBIM_ID = 0x0100;
constexpr UINT RBBIM_IDEALSIZE = 0x0200;
constexpr UINT RBBIM_LPARAM = 0x0400;
constexpr UINT RBBIM_HEADERSIZE = 0x0800;

struct REBARBANDINFO {
    UINT cbSize;
    UINT fMask;
    UINT fStyle;
    COLORREF clrFore;
    COLORREF clrBack;
    LPSTR lpText;
    UINT cch;
    int iImage;
    HWND hwndChild;
    UINT cxMinChild;
    UINT cyMinChild;
    UINT cx; // the band's width
    HBITMAP hbmBack;
    UINT wID;
    UINT cyChild; // with RBBS_VARIABLEHEIGHT
    UINT cyMaxChild;
    UINT cyIntegral;
    UINT cxIdeal;
    LPARAM lParam;
    UINT cxHeader;
};
using LPREBARBANDINFO = REBARBANDINFO*;
using LPCREBARBANDINFO = const REBARBANDINFO*;
// The record up to wID, which older callers pass in cbSize.
constexpr UINT REBARBANDINFO_V3_SIZE = offsetof(REBARBANDINFO, cyChild);

constexpr UINT RBIM_IMAGELIST = 0x00000001;
struct REBARINFO {
    UINT cbSize;
    UINT fMask;
    HIMAGELIST himl;
};
using LPREBARINFO = REBARINFO*;

constexpr UINT RBHT_NOWHERE = 0x0001;
constexpr UINT RBHT_CAPTION = 0x0002;
constexpr UINT RBHT_CLIENT = 0x0003;
constexpr UINT RBHT_GRABBER = 0x0004;
struct RBHITTESTINFO {
    POINT pt;
    UINT flags;
    int iBand;
};
using LPRBHITTESTINFO = RBHITTESTINFO*;

constexpr UINT RB_INSERTBAND = WM_USER + 1; // wParam index (-1: at the end), lParam REBARBANDINFO*
constexpr UINT RB_DELETEBAND = WM_USER + 2;
constexpr UINT RB_GETBARINFO = WM_USER + 3;
constexpr UINT RB_SETBARINFO = WM_USER + 4;
constexpr UINT RB_SETBANDINFO = WM_USER + 6; // wParam index, lParam REBARBANDINFO*
constexpr UINT RB_SETPARENT = WM_USER + 7;
constexpr UINT RB_HITTEST = WM_USER + 8; // lParam RBHITTESTINFO*
constexpr UINT RB_GETRECT = WM_USER + 9; // wParam index, lParam RECT* of the band
constexpr UINT RB_GETBANDCOUNT = WM_USER + 12;
constexpr UINT RB_GETROWCOUNT = WM_USER + 13;
constexpr UINT RB_GETROWHEIGHT = WM_USER + 14; // wParam band index
constexpr UINT RB_IDTOINDEX = WM_USER + 16;
constexpr UINT RB_GETTOOLTIPS = WM_USER + 17;
constexpr UINT RB_SETTOOLTIPS = WM_USER + 18;
constexpr UINT RB_SETBKCOLOR = WM_USER + 19;
constexpr UINT RB_GETBKCOLOR = WM_USER + 20;
constexpr UINT RB_SETTEXTCOLOR = WM_USER + 21;
constexpr UINT RB_GETTEXTCOLOR = WM_USER + 22;
constexpr UINT RB_SIZETORECT = WM_USER + 23;
constexpr UINT RB_BEGINDRAG = WM_USER + 24;
constexpr UINT RB_ENDDRAG = WM_USER + 25;
constexpr UINT RB_DRAGMOVE = WM_USER + 26;
constexpr UINT RB_GETBARHEIGHT = WM_USER + 27;
constexpr UINT RB_GETBANDINFO = WM_USER + 29; // wParam index, lParam REBARBANDINFO*
constexpr UINT RB_MINIMIZEBAND = WM_USER + 30;
constexpr UINT RB_MAXIMIZEBAND = WM_USER + 31; // wParam index, lParam TRUE: the ideal width
constexpr UINT RB_GETBANDBORDERS = WM_USER + 34;
constexpr UINT RB_SHOWBAND = WM_USER + 35;
constexpr UINT RB_MOVEBAND = WM_USER + 39;

constexpr UINT RBN_HEIGHTCHANGE = RBN_FIRST - 0; // the bar's height changed
constexpr UINT RBN_GETOBJECT = RBN_FIRST - 1;
constexpr UINT RBN_LAYOUTCHANGED = RBN_FIRST - 2;
constexpr UINT RBN_AUTOSIZE = RBN_FIRST - 3;
constexpr UINT RBN_BEGINDRAG = RBN_FIRST - 4;
constexpr UINT RBN_ENDDRAG = RBN_FIRST - 5;
constexpr UINT RBN_DELETINGBAND = RBN_FIRST - 6;
constexpr UINT RBN_DELETEDBAND = RBN_FIRST - 7;
constexpr UINT RBN_CHILDSIZE = RBN_FIRST - 8; // a child is about to be placed

// RBN_CHILDSIZE: the receiver may change rcChild.
struct NMREBARCHILDSIZE {
    NMHDR hdr;
    UINT uBand;
    UINT wID;
    RECT rcChild;
    RECT rcBand;
};
using LPNMREBARCHILDSIZE = NMREBARCHILDSIZE*;

// RBN_BEGINDRAG, RBN_ENDDRAG, RBN_DELETINGBAND, RBN_DELETEDBAND.
struct NMREBAR {
    NMHDR hdr;
    DWORD dwMask;
    UINT uBand;
    UINT fStyle;
    UINT wID;
    LPARAM lParam;
};
using LPNMREBAR = NMREBAR*;

// ---- trackbar ----------------------------------------------------------------------------------
inline constexpr const char* TRACKBAR_CLASS = "msctls_trackbar32";

constexpr DWORD TBS_AUTOTICKS = 0x0001; // a tick at every TBM_SETTICFREQ step of the range
constexpr DWORD TBS_VERT = 0x0002;      // minimum at the top
constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_TOP = 0x0004;
constexpr DWORD TBS_BOTTOM = 0x0000;
constexpr DWORD TBS_LEFT = 0x0004;
constexpr DWORD TBS_RIGHT = 0x0000;
constexpr DWORD TBS_BOTH = 0x0008;
constexpr DWORD TBS_NOTICKS = 0x0010;
constexpr DWORD TBS_ENABLESELRANGE = 0x0020;
constexpr DWORD TBS_FIXEDLENGTH = 0x0040;
constexpr DWORD TBS_NOTHUMB = 0x0080;
constexpr DWORD TBS_TOOLTIPS = 0x0100;
constexpr DWORD TBS_REVERSED = 0x0200;
constexpr DWORD TBS_DOWNISLEFT = 0x0400;

constexpr UINT TBM_GETPOS = WM_USER;
constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
constexpr UINT TBM_GETTIC = WM_USER + 3;
constexpr UINT TBM_SETTIC = WM_USER + 4;
constexpr UINT TBM_SETPOS = WM_USER + 5;      // wParam redraw, lParam position
constexpr UINT TBM_SETRANGE = WM_USER + 6;    // wParam redraw, lParam MAKELONG(min, max)
constexpr UINT TBM_SETRANGEMIN = WM_USER + 7; // wParam redraw, lParam min
constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
constexpr UINT TBM_CLEARTICS = WM_USER + 9;
constexpr UINT TBM_SETSEL = WM_USER + 10;
constexpr UINT TBM_SETSELSTART = WM_USER + 11;
constexpr UINT TBM_SETSELEND = WM_USER + 12;
constexpr UINT TBM_GETNUMTICS = WM_USER + 16;
constexpr UINT TBM_GETSELSTART = WM_USER + 17;
constexpr UINT TBM_GETSELEND = WM_USER + 18;
constexpr UINT TBM_CLEARSEL = WM_USER + 19;
constexpr UINT TBM_SETTICFREQ = WM_USER + 20;
constexpr UINT TBM_SETPAGESIZE = WM_USER + 21; // answers the previous size
constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
constexpr UINT TBM_GETLINESIZE = WM_USER + 24;
constexpr UINT TBM_GETTHUMBRECT = WM_USER + 25;   // lParam RECT*
constexpr UINT TBM_GETCHANNELRECT = WM_USER + 26; // lParam RECT*
constexpr UINT TBM_SETTHUMBLENGTH = WM_USER + 27;
constexpr UINT TBM_GETTHUMBLENGTH = WM_USER + 28;

// The low word of WM_HSCROLL / WM_VSCROLL from a trackbar (the high word
// carries the position with TB_THUMBPOSITION and TB_THUMBTRACK).
constexpr WORD TB_LINEUP = 0;
constexpr WORD TB_LINEDOWN = 1;
constexpr WORD TB_PAGEUP = 2;
constexpr WORD TB_PAGEDOWN = 3;
constexpr WORD TB_THUMBPOSITION = 4;
constexpr WORD TB_THUMBTRACK = 5;
constexpr WORD TB_TOP = 6;
constexpr WORD TB_BOTTOM = 7;
constexpr WORD TB_ENDTRACK = 8;

// ---- up-down -----------------------------------------------------------------------------------
inline constexpr const char* UPDOWN_CLASS = "msctls_updown32";

constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002; // the buddy's text shows the position
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;  // placed against the buddy's right edge
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010; // the previous sibling becomes the buddy
constexpr DWORD UDS_ARROWKEYS = 0x0020; // Up and Down in the buddy step the position
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;
constexpr DWORD UDS_HOTTRACK = 0x0100;

constexpr int UD_MAXVAL = 0x7FFF;
constexpr int UD_MINVAL = -UD_MAXVAL;

struct UDACCEL {
    UINT nSec; // after this many seconds of holding ...
    UINT nInc; // ... each step moves this far
};
using LPUDACCEL = UDACCEL*;

constexpr UINT UDM_SETRANGE = WM_USER + 101; // lParam MAKELONG(max, min)
constexpr UINT UDM_GETRANGE = WM_USER + 102; // answers MAKELONG(max, min)
constexpr UINT UDM_SETPOS = WM_USER + 103;   // lParam MAKELONG(pos, 0); answers the previous one
constexpr UINT UDM_GETPOS =
    WM_USER + 104; // answers MAKELONG(pos, error): error when the buddy's text is no number in range
constexpr UINT UDM_SETBUDDY = WM_USER + 105; // wParam the buddy; answers the previous one
constexpr UINT UDM_GETBUDDY = WM_USER + 106;
constexpr UINT UDM_SETACCEL = WM_USER + 107; // wParam count, lParam UDACCEL*
constexpr UINT UDM_GETACCEL = WM_USER + 108;
constexpr UINT UDM_SETBASE = WM_USER + 109;
constexpr UINT UDM_GETBASE = WM_USER + 110;
constexpr UINT UDM_SETRANGE32 = WM_USER + 111; // wParam min, lParam max
constexpr UINT UDM_GETRANGE32 = WM_USER + 112; // wParam int* min, lParam int* max
constexpr UINT UDM_SETPOS32 = WM_USER + 113;   // lParam pos
constexpr UINT UDM_GETPOS32 = WM_USER + 114;   // lParam BOOL* error

// UDN_DELTAPOS: sent before the position changes; a non-zero answer refuses
// the step. The receiver may change iDelta.
constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;
struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};
using LPNMUPDOWN = NMUPDOWN*;
using NM_UPDOWN = NMUPDOWN;

// ---- hot key -----------------------------------------------------------------------------------
inline constexpr const char* HOTKEY_CLASS = "msctls_hotkey32";

constexpr BYTE HOTKEYF_SHIFT = 0x01;
constexpr BYTE HOTKEYF_CONTROL = 0x02;
constexpr BYTE HOTKEYF_ALT = 0x04;
constexpr BYTE HOTKEYF_EXT = 0x08; // the extended (gray) twin of the key

// Modifier combinations that HKM_SETRULES may declare invalid.
constexpr WORD HKCOMB_NONE = 0x0001;
constexpr WORD HKCOMB_S = 0x0002;
constexpr WORD HKCOMB_C = 0x0004;
constexpr WORD HKCOMB_A = 0x0008;
constexpr WORD HKCOMB_SC = 0x0010;
constexpr WORD HKCOMB_SA = 0x0020;
constexpr WORD HKCOMB_CA = 0x0040;
constexpr WORD HKCOMB_SCA = 0x0080;

constexpr UINT HKM_SETHOTKEY = WM_USER + 1; // wParam MAKEWORD(virtual key, HOTKEYF_*)
constexpr UINT HKM_GETHOTKEY = WM_USER + 2; // answers MAKEWORD(virtual key, HOTKEYF_*)
constexpr UINT HKM_SETRULES = WM_USER + 3;  // wParam HKCOMB_* invalid, lParam LOWORD the HOTKEYF_* used instead

// ---- list view ---------------------------------------------------------------------------------
inline constexpr const char* WC_LISTVIEW = "SysListView32";
// Report view only: every other view (LVS_ICON, LVS_LIST ...) is drawn as a
// report. The header row belongs to the list view itself (LVM_GETHEADER
// answers null). Items and sub-items hold text; LVS_SINGLESEL or not, the
// mouse and the keys select one item at a time.
constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_LIST = 0x0003;
constexpr DWORD LVS_TYPEMASK = 0x0003;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008; // the selection shows (in the face colour) without the focus
constexpr DWORD LVS_SORTASCENDING = 0x0010; // inserted items go to their place by text
constexpr DWORD LVS_SORTDESCENDING = 0x0020;
constexpr DWORD LVS_SHAREIMAGELISTS = 0x0040;
constexpr DWORD LVS_NOLABELWRAP = 0x0080;
constexpr DWORD LVS_AUTOARRANGE = 0x0100;
constexpr DWORD LVS_EDITLABELS = 0x0200;
constexpr DWORD LVS_NOSCROLL = 0x2000;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;

constexpr DWORD LVS_EX_GRIDLINES = 0x00000001;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020; // the whole row selects and shows selected

constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_GETITEM = LVM_FIRST + 5;    // lParam: LVITEM*
constexpr UINT LVM_SETITEM = LVM_FIRST + 6;    // lParam: LVITEM*
constexpr UINT LVM_INSERTITEM = LVM_FIRST + 7; // lParam: LVITEM*; answers the index or -1
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12; // wParam: start (-1: from the first), lParam: LVNI_*
constexpr UINT LVM_FINDITEM = LVM_FIRST + 13;    // wParam: start (-1), lParam: LVFINDINFO*
constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14; // lParam: RECT* whose left is LVIR_*
constexpr UINT LVM_HITTEST = LVM_FIRST + 18;     // lParam: LVHITTESTINFO*
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
constexpr UINT LVM_SCROLL = LVM_FIRST + 20; // wParam dx, lParam dy in pixels
constexpr UINT LVM_GETCOLUMN = LVM_FIRST + 25;
constexpr UINT LVM_SETCOLUMN = LVM_FIRST + 26;
constexpr UINT LVM_INSERTCOLUMN = LVM_FIRST + 27; // wParam: index, lParam: LVCOLUMN*
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30; // lParam: pixels or LVSCW_*
constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43; // wParam: index (-1: every item), lParam: LVITEM* (state, stateMask)
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44; // lParam: the state mask
constexpr UINT LVM_GETITEMTEXT = LVM_FIRST + 45;  // lParam: LVITEM* (iSubItem, pszText, cchTextMax); answers the length
constexpr UINT LVM_SETITEMTEXT = LVM_FIRST + 46;  // lParam: LVITEM* (iSubItem, pszText)
constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54; // wParam: mask (0: all), lParam: styles
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
constexpr UINT LVM_GETSELECTIONMARK = LVM_FIRST + 66;

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;

constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_CUT = 0x0004;
constexpr UINT LVIS_DROPHILITED = 0x0008;

constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr UINT LVNI_ABOVE = 0x0100;
constexpr UINT LVNI_BELOW = 0x0200;

constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;
constexpr int LVSCW_AUTOSIZE = -1;           // as wide as its widest text
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2; // as wide as its widest text or its caption

constexpr UINT LVFI_PARAM = 0x0001;
constexpr UINT LVFI_STRING = 0x0002;  // whole text, case-insensitive
constexpr UINT LVFI_PARTIAL = 0x0008; // with LVFI_STRING: the text starts with it
constexpr UINT LVFI_WRAP = 0x0020;

constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_ICON = 1;
constexpr int LVIR_LABEL = 2;
constexpr int LVIR_SELECTBOUNDS = 3;

constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEM = 0x000E;

constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0; // answer TRUE to refuse the change
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2;
constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4; // answer TRUE for no LVN_DELETEITEM per item
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;

struct LVCOLUMN {
    UINT mask;
    int fmt;
    int cx;
    LPSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};
using LPLVCOLUMN = LVCOLUMN*;

struct LVITEM {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
using LPLVITEM = LVITEM*;

struct LVFINDINFO {
    UINT flags;
    LPCSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
};

struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
};

// LVN_ITEMCHANGING, LVN_ITEMCHANGED, LVN_INSERTITEM, LVN_DELETEITEM,
// LVN_COLUMNCLICK (iSubItem the column).
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged; // LVIF_STATE, LVIF_TEXT, LVIF_PARAM
    POINT ptAction;
    LPARAM lParam; // the item's
};
using LPNMLISTVIEW = NMLISTVIEW*;

// NM_CLICK, NM_DBLCLK: where, and the item there (-1 for none).
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};

struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
