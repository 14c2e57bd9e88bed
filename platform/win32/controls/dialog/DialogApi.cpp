// Dialogs from templates, the modal loop, EndDialog and the item helpers.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win32/controls/dialog/Dialog.h"

namespace lyra {

namespace {

// The classes a template may name by their predefined atoms.
LPCSTR controlClassName(LPCSTR name) {
    // A real string is used as it is; only values small enough to be an atom go through the table.
    if (!IS_INTRESOURCE(name))
        return name;
    switch (reinterpret_cast<ULONG_PTR>(name)) {
    case 0x0080:
        return "Button";
    case 0x0081:
        return "Edit";
    case 0x0082:
        return "Static";
    case 0x0083:
        return "ListBox";
    case 0x0084:
        return "ScrollBar";
    case 0x0085:
        return "ComboBox";
    default:
        return name; // an atom of a registered class
    }
}

HFONT templateFont(const DialogResource& t) {
    if (!t.fontFace)
        return nullptr;
    // The negative height asks for a character height and not a cell height. At 96 dots per inch 8
    // points give 8 * 96 / 72 = 10.67, which MulDiv rounds to 11, so the height is -11. A size of
    // 0 counts as 8 points.
    const int height = -MulDiv(t.fontPointSize ? t.fontPointSize : 8, 96, 72);
    return CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, t.fontFace);
}

// Where a top-level dialog goes: centred (DS_CENTER) on its owner or the work
// area, else at the template's position from the owner's client origin (the
// screen's with DS_ABSALIGN or without an owner).
POINT placeTopLevel(HWND owner, DWORD style, POINT templatePos, SIZE size) {
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    if (style & DS_CENTER) {
        RECT around = work;
        if (owner)
            GetWindowRect(owner, &around);
        POINT p{(around.left + around.right - size.cx) / 2, (around.top + around.bottom - size.cy) / 2};
        // Keeps a centred dialog inside the work area. With an owner from 1700 to 1900, a dialog
        // 400 wide and a work area ending at 1920, the centred 1600 becomes 1520. The outer max
        // wins for a dialog larger than the area, so its top left corner stays visible.
        p.x = std::max(work.left, std::min(p.x, work.right - size.cx));
        p.y = std::max(work.top, std::min(p.y, work.bottom - size.cy));
        return p;
    }
    POINT p = templatePos;
    if (owner && !(style & DS_ABSALIGN))
        ClientToScreen(owner, &p);
    return p;
}

// Builds the dialog hidden and in a fixed order: window, font, size, controls, WM_INITDIALOG, and
// only then showing it. The size and every control position depend on the font, so the font must
// come first. Returns null when creation fails or when the dialog is destroyed during
// WM_INITDIALOG.
HWND createDialog(HINSTANCE instance, const DialogResource* t, HWND owner, DLGPROC proc, LPARAM param) {
    if (!t) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool child = (t->style & WS_CHILD) != 0;
    // Without WS_VISIBLE nobody sees the empty window while it is filled; the template's own style
    // decides at the end whether to show it.
    DWORD style = (t->style & ~WS_VISIBLE) | (t->fontFace ? DS_SETFONT : 0);
    DWORD exStyle = t->exStyle | ((t->style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
    if (!child)
        exStyle |= WS_EX_CONTROLPARENT;
    HWND dialog = CreateWindowEx(exStyle, "#32770", t->caption ? t->caption : "", style, 0, 0, 0, 0, owner, nullptr,
                                 instance, nullptr);
    if (!dialog)
        return nullptr;
    DialogState* s = dialogState(dialog);
    s->font = templateFont(*t);
    s->ownsFont = s->font != nullptr;
    // Set after the window exists, so the dialog procedure does not get the messages sent during
    // its creation.
    SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (s->font) {
        // The dialog procedure hears of the font; the dialog keeps owning it.
        HFONT font = s->font;
        s->ownsFont = false;
        SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The procedure has run in between, so the state is looked up again and s is not used.
        if (DialogState* again = dialogState(dialog)) {
            again->font = font;
            again->ownsFont = true;
        }
    }

    // The size: the template's client area in dialog units of its font.
    RECT client{0, 0, t->cx, t->cy};
    // Dialog units are quarters of the font's average character width and eighths of its height:
    // with a 6 by 13 font, 200 by 80 units become 300 by 130 pixels.
    MapDialogRect(dialog, &client);
    RECT frame = client;
    // The frame grows outwards, so left and top may become negative; the differences below give
    // the full window size.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    RECT at{t->x, t->y, 0, 0};
    MapDialogRect(dialog, &at);
    POINT pos{at.left, at.top};
    // A child dialog keeps its place relative to the parent's client area. For the others the
    // owner may be a control, so its top-level window is used.
    if (!child)
        pos = placeTopLevel(owner ? GetAncestor(owner, GA_ROOT) : nullptr, t->style, pos, size);
    SetWindowPos(dialog, nullptr, pos.x, pos.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);

    HFONT font = dialogState(dialog)->font;
    // Controls are created in template order, which is also the order in which Tab visits them.
    for (const DialogControlResource& c : t->controls) {
        RECT r{c.x, c.y, c.x + c.cx, c.y + c.cy};
        MapDialogRect(dialog, &r);
        HWND control =
            CreateWindowEx(c.exStyle | WS_EX_NOPARENTNOTIFY, controlClassName(c.className), c.text ? c.text : "",
                           c.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(c.id)), instance, nullptr);
        // One control that cannot be created fails the whole dialog; destroying it also removes
        // the controls made so far.
        if (!control) {
            DestroyWindow(dialog);
            return nullptr;
        }
        if (font)
            SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }

    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    // A nonzero answer lets the dialog manager set the focus to first; zero means the procedure
    // has dealt with the focus itself. It may also have ended or destroyed the dialog or removed
    // that control, hence the tests that follow.
    const INT_PTR focusIt = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(dialog))
        return nullptr;
    s = dialogState(dialog);
    // Kept even when the dialog is not shown here, as for a modal one, whose WS_VISIBLE has been
    // cleared.
    if (focusIt && first && IsWindow(first))
        s->savedFocus = first;
    if ((t->style & WS_VISIBLE) && !s->ended) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        if (focusIt && first && IsWindow(first) && IsChild(dialog, first))
            focusDialogControl(dialog, first);
        UpdateWindow(dialog);
    }
    return dialog;
}

// Runs the dialog's own message loop until EndDialog; the owner is disabled
// for that time.
INT_PTR runModal(HWND dialog, HWND owner) {
    DialogState* s = dialogState(dialog);
    HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    // A dialog ended from WM_INITDIALOG never runs: disabling the owner for
    // no time would only take the focus from it.
    if (top && IsWindowEnabled(top) && !s->ended) {
        EnableWindow(top, FALSE);
        // Recorded only if it was enabled before, so that EndDialog leaves an owner alone that
        // something else had already disabled.
        s->disabledOwner = top;
    }
    if (!s->ended) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    bool idleSent = false;
    // Any dispatched message may end or destroy the dialog, so both are tested again on each
    // round, with the state freshly looked up.
    while (IsWindow(dialog) && !dialogState(dialog)->ended) {
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (top && !idleSent) {
                // The owner hears WM_ENTERIDLE once each time the queue runs empty. The queue is
                // then checked again before waiting, because the handler may have posted
                // something.
                idleSent = true;
                SendMessage(top, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
                continue;
            }
            WaitMessage();
            continue;
        }
        idleSent = false;
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // for the loop outside
            // The dialog has not ended at this point, so the result below is IDCANCEL.
            break;
        }
        // Keys for navigation and the default button are used up here; dispatching them as well
        // would handle them twice.
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // This stays the result when the dialog was destroyed inside the loop, as its state and any
    // stored result went with it.
    INT_PTR result = -1;
    if (IsWindow(dialog)) {
        s = dialogState(dialog);
        result = s->ended ? s->result : IDCANCEL;
        // The owner is enabled before the dialog goes, so that it becomes active again.
        if (s->disabledOwner) {
            EnableWindow(s->disabledOwner, TRUE);
            s->disabledOwner = nullptr;
        }
        DestroyWindow(dialog);
    } else if (top && !IsWindowEnabled(top)) {
        EnableWindow(top, TRUE);
    }
    return result;
}

const DialogResource* templateByName(HINSTANCE instance, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) {
        // "#id" names a numbered template.
        if (!name || name[0] != '#')
            return nullptr;
        // "#101" finds template 101. Other strings are not looked up and give null, which the
        // callers report as ERROR_RESOURCE_NAME_NOT_FOUND.
        return findDialog(instance, static_cast<UINT>(std::strtoul(name + 1, nullptr, 10)));
    }
    return findDialog(instance, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
}

} // namespace

void focusDialogControl(HWND, HWND control) {
    SetFocus(control);
    // The focus is checked first, since a handler may have moved it elsewhere. The range 0 to -1
    // selects everything, and only controls that report DLGC_HASSETSEL are sent it.
    if (GetFocus() == control && (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
        SendMessage(control, EM_SETSEL, 0, -1);
}

} // namespace lyra

using lyra::DialogState;
using lyra::dialogState;

HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM initParam) {
    return lyra::createDialog(instance, dialogTemplate, owner, proc, initParam);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam) {
    const lyra::DialogResource* t = lyra::templateByName(instance, templateName);
    if (!t) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return CreateDialogIndirectParam(instance, t, owner, proc, initParam);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM initParam) {
    if (!dialogTemplate)
        return -1;
    // A copy, so that the caller's template keeps its style; it is needed only until createDialog
    // returns.
    lyra::DialogResource hidden = *dialogTemplate;
    hidden.style &= ~WS_VISIBLE; // shown by the loop, after WM_INITDIALOG
    HWND dialog = lyra::createDialog(instance, &hidden, owner, proc, initParam);
    if (!dialog)
        return -1;
    return lyra::runModal(dialog, owner);
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam) {
    const lyra::DialogResource* t = lyra::templateByName(instance, templateName);
    if (!t) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    return DialogBoxIndirectParam(instance, t, owner, proc, initParam);
}

// Does not destroy the dialog: it stores the result and hides the window, and runModal leaves its
// loop on the flag, destroys the dialog and returns the result. A call from WM_INITDIALOG works
// too, as the flag is set before the loop starts.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* s = IsWindow(dialog) ? dialogState(dialog) : nullptr;
    if (!s)
        return FALSE;
    s->ended = true;
    s->result = result;
    if (s->disabledOwner) {
        // Enabled before the dialog is hidden, so that the owner can become active when the dialog
        // gives up its place.
        EnableWindow(s->disabledOwner, TRUE);
        s->disabledOwner = nullptr;
    }
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

// Returns 0 both for a failure and for a real 0; only translated tells them apart. Blanks around
// the number are accepted, so " 42 " gives 42, while "42x", an empty text, or "-5" read as
// unsigned fail.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated)
        *translated = FALSE;
    char text[64] = {};
    if (!GetDlgItem(dialog, id))
        return 0;
    GetDlgItemText(dialog, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (!*p || (*p == '-' && !isSigned))
        return 0;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(p, &end, 10);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (errno || !end || *end || end == p)
        return 0;
    // Parsing in 64 bits lets both ranges be tested: 3000000000 fits as unsigned but not as
    // signed. Numbers too large even for 64 bits were caught by errno. A signed -1 is returned as
    // 4294967295.
    const bool fits = isSigned ? value >= INT32_MIN && value <= INT32_MAX : value >= 0 && value <= UINT32_MAX;
    if (!fits)
        return 0;
    if (translated)
        *translated = TRUE;
    return static_cast<UINT>(value);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest text, "-2147483648", needs 12 characters with its terminator.
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemText(dialog, id, text);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND button = GetDlgItem(dialog, id);
    if (!button)
        return FALSE;
    SendMessage(button, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    // A missing button reads the same as an unchecked one.
    return button ? static_cast<UINT>(SendMessage(button, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    if (!IsWindow(dialog))
        return FALSE;
    // Both ends are included and unused ids are skipped. With 10 to 12 and check 11, only 11 ends
    // up checked; a check outside the range clears the whole group.
    for (int id = first; id <= last; ++id)
        if (HWND button = GetDlgItem(dialog, id))
            SendMessage(button, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}
