// DefDlgProc: the dialog class's window procedure. The dialog procedure sees
// every message first; what it leaves is handled here.

#include <memory>

#include "platform/win32/controls/dialog/Dialog.h"
#include "platform/win32/window/WindowClass.h"

namespace lyra {

namespace {

// The messages whose answer is the dialog procedure's return value itself,
// not DWLP_MSGRESULT.
bool answersDirectly(UINT message) {
    // The WM_CTLCOLOR messages are numbered in one unbroken run, so a range test covers them.
    // Their answer is a brush handle.
    return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

HWND defaultButton(HWND dialog, const DialogState& s) {
    // A set id decides alone, even if no child carries it and the result is null. Otherwise the
    // first child that reports itself as the default push button is taken.
    if (s.defaultId)
        return GetDlgItem(dialog, s.defaultId);
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            return c;
    return nullptr;
}

void setDefaultId(HWND dialog, DialogState& s, WORD id) {
    // The old default must be found before s.defaultId changes, because defaultButton reads that
    // field.
    HWND old = defaultButton(dialog, s);
    HWND next = GetDlgItem(dialog, id);
    // Both restyles depend on what the control reports about itself, so an id that names a check
    // box or an edit leaves its style alone.
    if (old && old != next && (SendMessage(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
        SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (next && (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
        SendMessage(next, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    s.defaultId = id;
}

void restoreFocus(HWND dialog, DialogState& s) {
    // A focus already inside the dialog stays where it is. Otherwise the remembered control gets
    // it if it is still an enabled child, and failing that the first tab stop.
    if (HWND focus = GetFocus(); focus && IsChild(dialog, focus))
        return;
    HWND target =
        s.savedFocus && IsChild(dialog, s.savedFocus) && IsWindowEnabled(s.savedFocus) ? s.savedFocus : nullptr;
    if (!target)
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target)
        focusDialogControl(dialog, target);
}

LRESULT defaultHandling(HWND dialog, DialogState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCDESTROY:
        if (s.ownsFont && s.font)
            DeleteObject(s.font);
        // s refers to the heap object freed here, so nothing may touch it afterwards. Clearing the
        // slot makes DefDlgProc send later messages straight to DefWindowProc.
        std::unique_ptr<DialogState>(&s).reset();
        SetWindowLongPtr(dialog, kDialogStateSlot, 0);
        return DefWindowProc(dialog, message, wParam, lParam);
    case WM_SETFONT:
        // An owned font is deleted unless the same handle is being set again, since the dialog
        // goes on using that one. A font set by message stays the sender's to delete.
        if (s.ownsFont && s.font && s.font != reinterpret_cast<HFONT>(wParam))
            DeleteObject(s.font);
        s.font = reinterpret_cast<HFONT>(wParam);
        s.ownsFont = false;
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_INITDIALOG:
        return TRUE;
    case WM_ERASEBKGND: {
        // Sent to the dialog itself, so its dialog procedure can choose the background brush; a
        // null answer means the standard face colour.
        auto brush =
            reinterpret_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        RECT client{};
        GetClientRect(dialog, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush ? brush : GetSysColorBrush(COLOR_3DFACE));
        return 1;
    }
    case WM_CLOSE: {
        // Closing acts as a click on Cancel and destroys nothing here; what happens next is up to
        // the WM_COMMAND handler. While Cancel is disabled the close is ignored.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel))
            return 0;
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case DM_GETDEFID: {
        HWND button = defaultButton(dialog, s);
        const WORD id = s.defaultId ? s.defaultId : button ? static_cast<WORD>(GetDlgCtrlID(button)) : 0;
        // The id goes in the low word with DC_HASDEFID above it, the form handleKeyDown takes
        // apart. Zero says there is no default.
        return id ? static_cast<LRESULT>(MAKELONG(id, DC_HASDEFID)) : 0;
    }
    case DM_SETDEFID:
        setDefaultId(dialog, s, static_cast<WORD>(wParam));
        return TRUE;
    case WM_NEXTDLGCTL: {
        // A nonzero lParam makes wParam the control's handle. Otherwise wParam is a direction:
        // zero for the next tab stop, nonzero for the previous.
        HWND target =
            lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0 ? TRUE : FALSE);
        if (target && IsChild(dialog, target))
            focusDialogControl(dialog, target);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Remembers the focused control on deactivation so that restoreFocus can return to it
            // when the dialog becomes active again.
            HWND focus = GetFocus();
            if (focus && IsChild(dialog, focus))
                s.savedFocus = focus;
        } else {
            restoreFocus(dialog, s);
        }
        return 0;
    case WM_SETFOCUS:
        restoreFocus(dialog, s);
        return 0;
    case WM_ENTERIDLE:
        // A modal loop of the dialog's own (a message box over it) idles on
        // to the dialog's owner, so that whoever watches the outer loop sees it.
        if (HWND owner = GetWindow(dialog, GW_OWNER))
            return SendMessage(owner, message, wParam, lParam);
        return 0;
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}

} // namespace

DialogState* dialogState(HWND dialog) {
    return reinterpret_cast<DialogState*>(GetWindowLongPtr(dialog, kDialogStateSlot));
}

} // namespace lyra

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The state is made before the dialog procedure runs for this message, unless the slot is
    // already filled. From here to WM_NCDESTROY the window owns it.
    if (message == WM_NCCREATE && !lyra::dialogState(dialog))
        SetWindowLongPtr(dialog, lyra::kDialogStateSlot,
                         reinterpret_cast<LONG_PTR>(std::make_unique<lyra::DialogState>().release()));
    if (auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dialog, DWLP_DLGPROC))) {
        // Cleared before the call so that a result left by an earlier message is not returned for
        // this one.
        SetWindowLongPtr(dialog, DWLP_MSGRESULT, 0);
        const INT_PTR handled = proc(dialog, message, wParam, lParam);
        // The procedure may have destroyed the dialog, and its state with it, so nothing more may
        // be read.
        if (!IsWindow(dialog))
            return handled;
        // WM_INITDIALOG's answer is passed on even when it is FALSE, which says that the procedure
        // set the focus itself. The default handling would turn it into TRUE.
        if (message == WM_INITDIALOG || (handled && lyra::answersDirectly(message)))
            return handled;
        if (handled)
            return GetWindowLongPtr(dialog, DWLP_MSGRESULT);
    }
    lyra::DialogState* s = lyra::dialogState(dialog);
    if (!s)
        return DefWindowProc(dialog, message, wParam, lParam);
    return lyra::defaultHandling(dialog, *s, message, wParam, lParam);
}

namespace lyra {

ATOM registerDialogClass() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProc;
    // The extra bytes must reach past kDialogStateSlot, where the state pointer is kept.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.lpszClassName = "#32770";
    return registerSystemClass(wc);
}

} // namespace lyra
