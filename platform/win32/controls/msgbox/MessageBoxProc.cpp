// MessageBox: a dialog without controls in its template; its procedure lays
// out the icon, the text and the buttons in pixels of the message font.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/controls/msgbox/MessageBox.h"

namespace lyra {

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonGap = 6;
constexpr int kButtonMinWidth = 75;
constexpr int kButtonHeight = 23;
// WM_DRAWITEM recognises the icon's control by this id.
constexpr int kIconId = 0xFFF0;
constexpr int kTextId = 0xFFFF;

// Carries the arguments of MessageBox to WM_INITDIALOG. It lives on the stack of MessageBox and
// borrows the text, which is enough because the dialog call returns only after the box has closed.
struct Box {
    const char* text;
    UINT type;
};

struct ButtonText {
    int id;
    const char* english;
    const char* japanese;
};
constexpr ButtonText kButtonTexts[] = {
    {IDOK, "OK", "OK"},
    {IDCANCEL, "Cancel", "キャンセル"},
    {IDABORT, "&Abort", "中止(&A)"},
    {IDRETRY, "&Retry", "再試行(&R)"},
    {IDIGNORE, "&Ignore", "無視(&I)"},
    {IDYES, "&Yes", "はい(&Y)"},
    {IDNO, "&No", "いいえ(&N)"},
};

// Searches only the first count entries; the unused ones are 0.
bool hasButton(const MessageBoxButtons& b, int id) { return std::find(b.ids, b.ids + b.count, id) != b.ids + b.count; }

// Measures without drawing, through DT_CALCRECT. The dialog's font has to be selected because a DC
// from GetDC starts with the system font. The width limits wrapped text only; for DT_SINGLELINE
// the rectangle grows to the right, so callers can pass 0.
SIZE measure(HWND dialog, const char* text, UINT format, int width) {
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(dialog, WM_GETFONT, 0, 0)));
    RECT r{0, 0, width, 0};
    DrawText(dc, text, -1, &r, format | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

HWND makeControl(HWND dialog, const char* cls, const char* text, DWORD style, int id, RECT r) {
    HWND c =
        CreateWindowEx(WS_EX_NOPARENTNOTIFY, cls, text, style | WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                       r.bottom - r.top, dialog, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    // The dialog manager gives its font only to controls from the template. Without this message
    // the text would be drawn in another font than measure used.
    SendMessage(c, WM_SETFONT, SendMessage(dialog, WM_GETFONT, 0, 0), FALSE);
    return c;
}

// Lays the box out and answers the button that takes the focus.
HWND layOut(HWND dialog, const Box& box) {
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // Wrapped to three fifths of the work area, never narrower than a short line.
    const int maxText = std::max(200, (work.right - work.left) * 3 / 5);
    // These flags match how an SS_LEFT | SS_NOPREFIX static draws: it wraps words, expands tabs
    // and shows "&" as it is.
    const UINT format = DT_NOPREFIX | DT_WORDBREAK | DT_EXPANDTABS;
    SIZE text = measure(dialog, box.text, format, maxText);
    const bool icon = (box.type & MB_ICONMASK) != 0;
    const int textLeft = kMargin + (icon ? kIconSize + kMargin : 0);
    const int bodyHeight = std::max(text.cy, icon ? kIconSize : 0);

    const MessageBoxButtons buttons = messageBoxButtons(box.type);
    // All buttons share one width, that of the widest text plus 16 pixels, but at least 75.
    // DT_NOPREFIX is left out here so that the "&" of a mnemonic adds no width.
    int buttonWidth = kButtonMinWidth;
    for (int i = 0; i < buttons.count; ++i)
        buttonWidth =
            std::max<int>(buttonWidth, measure(dialog, messageBoxButtonText(buttons.ids[i]), DT_SINGLELINE, 0).cx + 16);
    const int buttonsWidth = buttons.count * buttonWidth + (buttons.count - 1) * kButtonGap;
    // The wider of body and button row decides. With an icon and text 100 wide the body needs 12 +
    // 32 + 12 + 100 + 12 = 168; three buttons of 75 need 237 + 24 = 261, so the client area is 261
    // wide.
    const int clientWidth = std::max(textLeft + text.cx + kMargin, buttonsWidth + 2 * kMargin);
    const int clientHeight = kMargin + bodyHeight + kMargin + kButtonHeight + kMargin;

    if (icon)
        makeControl(dialog, "Static", "", SS_OWNERDRAW, kIconId,
                    RECT{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize});
    // Text shorter than the icon is centred beside it: 16 pixels of text in a body of 32 start at
    // 12 + 8 = 20. Taller text starts at the margin.
    const int textTop = kMargin + (bodyHeight - text.cy) / 2;
    makeControl(dialog, "Static", box.text, SS_LEFT | SS_NOPREFIX, kTextId,
                RECT{textLeft, textTop, textLeft + text.cx, textTop + text.cy});

    // MB_DEFBUTTON2 is 0x100 and gives index 1. An index past the last button falls back to the
    // last one, so MB_DEFBUTTON3 on a Yes/No box selects No.
    const int defaultIndex = std::min(static_cast<int>((box.type & MB_DEFMASK) >> 8), buttons.count - 1);
    HWND focus = nullptr;
    int x = (clientWidth - buttonsWidth) / 2;
    const int y = kMargin + bodyHeight + kMargin;
    for (int i = 0; i < buttons.count; ++i) {
        // WS_GROUP on the first button alone makes the row one group, within which the arrow keys
        // move.
        const DWORD style =
            WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        HWND b = makeControl(dialog, "Button", messageBoxButtonText(buttons.ids[i]), style, buttons.ids[i],
                             RECT{x, y, x + buttonWidth, y + kButtonHeight});
        if (i == defaultIndex)
            focus = b;
        x += buttonWidth + kButtonGap;
    }

    // The frame around that client area, centred on the owner or the work area.
    RECT frame{0, 0, clientWidth, clientHeight};
    // SetWindowPos takes the outer size, so caption and frame are added from the styles the dialog
    // really has.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtr(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtr(dialog, GWL_EXSTYLE)));
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    RECT around = work;
    if (HWND owner = GetWindow(dialog, GW_OWNER))
        GetWindowRect(owner, &around);
    // Keeps the box inside the work area. With a work area from 0 to 1000, a box 300 wide and an
    // owner from 900 to 1100, the centred 850 becomes 700. The inner max keeps the upper bound
    // from falling below the lower, which std::clamp requires; a box too wide starts at the left
    // edge.
    const int left =
        std::clamp<int>((around.left + around.right - w) / 2, work.left, std::max(work.left, work.right - w));
    const int top =
        std::clamp<int>((around.top + around.bottom - h) / 2, work.top, std::max(work.top, work.bottom - h));
    SetWindowPos(dialog, nullptr, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    return focus;
}

INT_PTR messageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto* box = reinterpret_cast<const Box*>(lParam);
        // WM_DRAWITEM and WM_COMMAND read the type from here, so they don't need the Box.
        SetWindowLongPtr(dialog, DWLP_USER, static_cast<LONG_PTR>(box->type));
        if (HWND focus = layOut(dialog, *box)) {
            // Makes Enter press the default button while no other button has the focus.
            SendMessage(dialog, DM_SETDEFID, static_cast<WPARAM>(GetDlgCtrlID(focus)), 0);
            SetFocus(focus);
        }
        return FALSE; // the focus is set
    }
    case WM_DRAWITEM: {
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (dis->CtlID != kIconId)
            return FALSE;
        // The icon shapes leave the corners of the square uncovered, so the dialog colour goes
        // down first.
        FillRect(dis->hDC, &dis->rcItem, GetSysColorBrush(COLOR_3DFACE));
        drawMessageBoxIcon(dis->hDC, dis->rcItem.left, dis->rcItem.top,
                           static_cast<UINT>(GetWindowLongPtr(dialog, DWLP_USER)));
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const MessageBoxButtons buttons = messageBoxButtons(static_cast<UINT>(GetWindowLongPtr(dialog, DWLP_USER)));
        // Esc and the close box arrive as IDCANCEL. Without a Cancel button they are ignored, as
        // in a Yes/No box, except in the case below.
        if (hasButton(buttons, id))
            EndDialog(dialog, id);
        else if (id == IDCANCEL && buttons.count == 1 && buttons.ids[0] == IDOK)
            EndDialog(dialog, IDOK); // Esc closes a box that only informs
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// The message font as a template font: its face and its size in points.
struct MessageFont {
    std::string face;
    WORD points;
};
MessageFont messageFont() {
    NONCLIENTMETRICS m{};
    m.cbSize = sizeof m;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
    // A negative lfHeight is a character height and a positive one a cell height; only the size is
    // used.
    const LONG height = m.lfMessageFont.lfHeight < 0 ? -m.lfMessageFont.lfHeight : m.lfMessageFont.lfHeight;
    // Pixels become points at 96 per inch: a height of -12 gives 12 * 72 / 96 = 9. The lower bound
    // of 1 covers a height of 0.
    return MessageFont{m.lfMessageFont.lfFaceName, static_cast<WORD>(std::max<LONG>(1, MulDiv(height, 72, 96)))};
}

} // namespace

// Unknown types get a lone OK like MB_OK, so count is at least 1; layOut relies on that when it
// computes count - 1.
MessageBoxButtons messageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, IDCANCEL}, 2};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, IDRETRY, IDIGNORE}, 3};
    case MB_YESNOCANCEL:
        return {{IDYES, IDNO, IDCANCEL}, 3};
    case MB_YESNO:
        return {{IDYES, IDNO}, 2};
    case MB_RETRYCANCEL:
        return {{IDRETRY, IDCANCEL}, 2};
    default:
        return {{IDOK}, 1};
    }
}

const char* messageBoxButtonText(int id) {
    const bool japanese = userLanguage() == Language::Japanese;
    for (const ButtonText& b : kButtonTexts)
        if (b.id == id)
            return japanese ? b.japanese : b.english;
    return "";
}

} // namespace lyra

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const bool japanese = lyra::userLanguage() == lyra::Language::Japanese;
    const lyra::MessageFont font = lyra::messageFont();
    lyra::DialogResource t{};
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.exStyle = (type & MB_TOPMOST) ? WS_EX_TOPMOST : 0;
    t.caption = caption ? caption : (japanese ? "エラー" : "Error");
    // Points into font, which therefore has to outlive the dialog call.
    t.fontFace = font.face.c_str();
    t.fontPointSize = font.points;
    // This size lasts only until layOut resizes the window during WM_INITDIALOG, before the box is
    // shown.
    t.cx = 100;
    t.cy = 40;
    const lyra::Box box{text ? text : "", type};

    // Without an owner a task-modal box disables every top-level window of the thread.
    std::vector<HWND> disabled;
    // Only windows that are visible and enabled now are recorded, so one that was already disabled
    // stays so afterwards. The list is complete before the first EnableWindow, whose messages
    // could otherwise disturb the walk.
    if (!owner && (type & MB_TASKMODAL)) {
        for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
            if (GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId() && IsWindowVisible(w) &&
                IsWindowEnabled(w))
                disabled.push_back(w);
        for (HWND w : disabled)
            EnableWindow(w, FALSE);
    }
    MessageBeep(type & MB_ICONMASK);
    const INT_PTR result =
        DialogBoxIndirectParam(nullptr, &t, owner, lyra::messageBoxProc, reinterpret_cast<LPARAM>(&box));
    // A window may have been destroyed while the box was open.
    for (HWND w : disabled)
        if (IsWindow(w))
            EnableWindow(w, TRUE);
    // A dialog that could not be created gives -1 or 0; callers see 0 for both, and otherwise the
    // id of the button.
    return result < 0 ? 0 : static_cast<int>(result);
}
