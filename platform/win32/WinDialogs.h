#pragma once
// Buttons, static controls, the dialog manager and message boxes: their
// styles, messages, notifications and functions. Dialogs are built from the
// templates of resource/Resources.h (DialogResource), laid out in dialog
// units of the template's font. See docs/controls.md.

#include "platform/win32/WinMessages.h"
#include "platform/win32/resource/Resources.h"

// ---- dialog box command ids ----------------------------------------------------------
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// ---- buttons ("Button") ---------------------------------------------------------------
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_3STATE = 0x0005;
constexpr DWORD BS_AUTO3STATE = 0x0006;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_OWNERDRAW = 0x000B; // the parent draws it (WM_DRAWITEM, ODT_BUTTON)
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD BS_LEFTTEXT = 0x0020; // the box or circle on the right
constexpr DWORD BS_TEXT = 0x0000;
constexpr DWORD BS_ICON = 0x0040;
constexpr DWORD BS_BITMAP = 0x0080; // shows the BM_SETIMAGE bitmap instead of the text
constexpr DWORD BS_LEFT = 0x0100;
constexpr DWORD BS_RIGHT = 0x0200;
constexpr DWORD BS_CENTER = 0x0300;
constexpr DWORD BS_TOP = 0x0400;
constexpr DWORD BS_BOTTOM = 0x0800;
constexpr DWORD BS_VCENTER = 0x0C00;
constexpr DWORD BS_PUSHLIKE = 0x1000; // a check or radio button drawn as a push button
constexpr DWORD BS_MULTILINE = 0x2000;
constexpr DWORD BS_NOTIFY = 0x4000; // BN_SETFOCUS, BN_KILLFOCUS and BN_DOUBLECLICKED for every type
constexpr DWORD BS_FLAT = 0x8000;

constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1; // wParam: BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE
constexpr UINT BM_GETSTATE = 0x00F2; // the check state | BST_PUSHED | BST_FOCUS
constexpr UINT BM_SETSTATE = 0x00F3; // wParam: TRUE draws the button pushed
constexpr UINT BM_SETSTYLE = 0x00F4; // wParam: the style; lParam: TRUE redraws
constexpr UINT BM_CLICK = 0x00F5;    // as a click by the user
constexpr UINT BM_GETIMAGE = 0x00F6; // wParam: IMAGE_BITMAP or IMAGE_ICON
constexpr UINT BM_SETIMAGE = 0x00F7; // wParam: the type; lParam: the image (kept, not owned); answers the old one

constexpr WPARAM BST_UNCHECKED = 0x0000;
constexpr WPARAM BST_CHECKED = 0x0001;
constexpr WPARAM BST_INDETERMINATE = 0x0002;
constexpr WPARAM BST_PUSHED = 0x0004;
constexpr WPARAM BST_FOCUS = 0x0008;

constexpr WPARAM IMAGE_BITMAP = 0;
constexpr WPARAM IMAGE_ICON = 1;

constexpr WORD BN_CLICKED = 0;
constexpr WORD BN_PAINT = 1;
constexpr WORD BN_DOUBLECLICKED = 5; // radio and owner-drawn buttons, or BS_NOTIFY
constexpr WORD BN_DBLCLK = BN_DOUBLECLICKED;
constexpr WORD BN_SETFOCUS = 6;  // with BS_NOTIFY
constexpr WORD BN_KILLFOCUS = 7; // with BS_NOTIFY

// ---- static controls ("Static") ---------------------------------------------------------
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003; // the text names the icon: "#id"
constexpr DWORD SS_BLACKRECT = 0x0004;
constexpr DWORD SS_GRAYRECT = 0x0005;
constexpr DWORD SS_WHITERECT = 0x0006;
constexpr DWORD SS_BLACKFRAME = 0x0007;
constexpr DWORD SS_GRAYFRAME = 0x0008;
constexpr DWORD SS_WHITEFRAME = 0x0009;
constexpr DWORD SS_SIMPLE = 0x000B;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
constexpr DWORD SS_OWNERDRAW = 0x000D; // the parent draws it (WM_DRAWITEM, ODT_STATIC)
constexpr DWORD SS_BITMAP = 0x000E;    // the text names the bitmap: "#id"
constexpr DWORD SS_ETCHEDHORZ = 0x0010;
constexpr DWORD SS_ETCHEDVERT = 0x0011;
constexpr DWORD SS_ETCHEDFRAME = 0x0012;
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_NOPREFIX = 0x0080; // "&" shown as is
constexpr DWORD SS_NOTIFY = 0x0100;   // takes the mouse: STN_CLICKED, STN_DBLCLK
constexpr DWORD SS_CENTERIMAGE = 0x0200;
constexpr DWORD SS_SUNKEN = 0x1000; // a sunken edge (as WS_EX_STATICEDGE)

constexpr UINT STM_SETICON = 0x0170;
constexpr UINT STM_GETICON = 0x0171;
constexpr UINT STM_SETIMAGE = 0x0172; // wParam: IMAGE_BITMAP or IMAGE_ICON; answers the old image
constexpr UINT STM_GETIMAGE = 0x0173;

constexpr WORD STN_CLICKED = 0;
constexpr WORD STN_DBLCLK = 1;

// ---- dialogs -----------------------------------------------------------------------------
constexpr DWORD DS_ABSALIGN = 0x0001;
constexpr DWORD DS_SYSMODAL = 0x0002;
constexpr DWORD DS_LOCALEDIT = 0x0020;
constexpr DWORD DS_SETFONT = 0x0040; // the template's font (set by the dialog manager when the template names one)
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_NOIDLEMSG = 0x0100;
constexpr DWORD DS_SETFOREGROUND = 0x0200;
constexpr DWORD DS_3DLOOK = 0x0004;
constexpr DWORD DS_FIXEDSYS = 0x0008;
constexpr DWORD DS_CONTROL = 0x0400; // a child dialog: its controls take part in the parent's navigation
constexpr DWORD DS_CENTER = 0x0800;  // centred on the owner, or on the work area

// The dialog window's extra slots (GetWindowLongPtr).
constexpr int DWLP_MSGRESULT = 0; // what a dialog procedure that answered TRUE makes the message return
constexpr int DWLP_DLGPROC = 8;
constexpr int DWLP_USER = 16;
constexpr int DLGWINDOWEXTRA = 32;

constexpr UINT DM_GETDEFID = WM_USER + 0; // answers the default button's id | DC_HASDEFID << 16, or 0
constexpr UINT DM_SETDEFID = WM_USER + 1; // wParam: the id
constexpr WORD DC_HASDEFID = 0x534B;
// Moves the focus: lParam TRUE: to the control wParam; else wParam 0 to the
// next tab stop, non-zero to the previous one.
constexpr UINT WM_NEXTDLGCTL = 0x0028;
// WM_ENTERIDLE's wParam from a modal dialog's loop: sent to the owner each
// time the loop has worked off its queue (lParam: the dialog).
constexpr WPARAM MSGF_DIALOGBOX = 0;

// A dialog procedure answers TRUE when it handled the message (its result, if
// any, in DWLP_MSGRESULT); WM_INITDIALOG answers TRUE to let the dialog manager
// put the focus on the first tab stop.
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
// Our templates are the resource records themselves.
using LPCDLGTEMPLATE = const lyra::DialogResource*;

// A dialog from a template: the dialog window of the class "#32770" (or the
// template's), its controls created in template order (positions in dialog
// units of the template's font), WM_SETFONT to each, then WM_INITDIALOG.
// Controls are named by class name or by the predefined atoms 0x0080
// ("Button") to 0x0085 ("ComboBox") given as MAKEINTRESOURCE.
HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM initParam);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam);
inline HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return CreateDialogParam(instance, templateName, owner, proc, 0);
}
// Modal: the owner (its top-level window) is disabled while the dialog's own
// message loop runs, and enabled again before the call returns EndDialog's
// result (-1 when the dialog could not be made).
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM initParam);
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam);
inline INT_PTR DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return DialogBoxParam(instance, templateName, owner, proc, 0);
}
// Ends a modal dialog once its procedure returns; a modeless one is only hidden.
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Keyboard navigation of a dialog: Tab and Shift+Tab over WS_TABSTOP
// controls, arrows within a WS_GROUP, Enter for the default button (IDOK when
// there is none), Esc for IDCANCEL, Alt+letter (or the letter alone where the
// focus takes no characters) for a mnemonic. Answers TRUE when it took msg.
BOOL IsDialogMessage(HWND dialog, LPMSG msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks `check` and unchecks the other buttons from first to last.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);

// ---- message boxes ---------------------------------------------------------------------
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFMASK = 0x00000F00;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000; // without an owner: every top-level window of the thread is disabled
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

// A modal dialog with the caption ("Error" when null), the text wrapped to a
// readable width, an icon and the buttons of the type, in the user's language.
// Esc answers IDCANCEL where there is a Cancel button (IDOK for MB_OK alone).
// Answers the button's id, or 0 when the box could not be made.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
