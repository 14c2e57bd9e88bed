/*
 * Runs the hot key window: its state is made at WM_NCCREATE, looked up for each message and
 * destroyed at WM_NCDESTROY. Presses and releases become a pair of key and modifiers, and
 * setHotKey is the one place that stores the pair, repaints, moves the caret and reports.
 * HKM_SETHOTKEY goes the same way but reports nothing. The rules apply once a real key is typed,
 * not while modifiers alone are held, and hotKeyText words the pair for painting and for the
 * caret.
 */
#include <memory>

#include "platform/win32/WinUser.h" // before WinControls.h, which builds on it

#include "platform/win32/WinControls.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/hotkey/HotKey.h"
#include "platform/win32/resource/Resources.h"
#include "platform/win32/window/WindowClass.h"

namespace lyra {

namespace {

HotKey* rawState(HWND hwnd) { return controlState<HotKey>(hwnd); }

std::string keyName(UINT vk, bool extended) {
    const UINT scan = MapVirtualKey(vk, MAPVK_VK_TO_VSC);
    char name[64] = {};
    // GetKeyNameText wants the layout of a key message's lParam: the scan code from bit 16 and the
    // extended flag in bit 24. Scan code 0x50 with the flag gives 0x1500000, the arrow key rather
    // than its numeric pad twin.
    if (scan && GetKeyNameText(static_cast<LONG>((scan << 16) | (extended ? 1u << 24 : 0u)), name, sizeof name) > 0)
        return name;
    // A key the layout does not have: its character, or its number.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return std::string(1, static_cast<char>(vk));
    return "#" + std::to_string(vk);
}

bool isModifier(UINT vk) {
    return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || vk == VK_LSHIFT || vk == VK_RSHIFT ||
           vk == VK_LCONTROL || vk == VK_RCONTROL || vk == VK_LMENU || vk == VK_RMENU;
}

// A key that is down has the top bit of its SHORT set, so a negative state means held. The toggle
// bit at the bottom does not count.
BYTE heldModifiers() {
    BYTE m = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        m |= HOTKEYF_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        m |= HOTKEYF_CONTROL;
    if (GetKeyState(VK_MENU) < 0)
        m |= HOTKEYF_ALT;
    return m;
}

void placeCaret(HotKey& hk) {
    // The caret belongs to the thread's message queue, not to this window, so without the focus
    // SetCaretPos could move another control's caret.
    if (!hk.focused)
        return;
    HDC dc = GetDC(hk.hwnd);
    const POINT at = hotKeyCaret(hk, dc);
    ReleaseDC(hk.hwnd, dc);
    SetCaretPos(at.x, at.y);
}

// Takes a new key, redraws, and tells the parent when the user changed it.
void setHotKey(HotKey& hk, BYTE key, BYTE modifiers, bool byUser) {
    // Auto-repeat of a held key sends the same pair again and again; stopping here keeps it from
    // repainting and sending EN_CHANGE each time.
    if (hk.key == key && hk.modifiers == modifiers)
        return;
    hk.key = key;
    hk.modifiers = modifiers;
    InvalidateRect(hk.hwnd, nullptr, TRUE);
    placeCaret(hk);
    // Reported last, so that a parent asking for the hot key while it handles EN_CHANGE gets the
    // new pair.
    if (byUser)
        notifyParent(hk.hwnd, EN_CHANGE);
}

void onKeyDown(HotKey& hk, UINT vk, LPARAM lParam) {
    if (isModifier(vk)) {
        // A modifier pressed after a finished hot key starts over: with "Ctrl + A" shown and
        // released, pressing Shift drops the A and shows "Shift + ".
        setHotKey(hk, 0, heldModifiers(), true);
        return;
    }
    const BYTE held = heldModifiers();
    // Backspace clears only when no modifier is held. Ctrl with Backspace goes on below and is
    // entered as a hot key.
    if (vk == VK_BACK && held == 0) {
        setHotKey(hk, 0, 0, true);
        return;
    }
    // The rules see the Shift, Ctrl and Alt bits alone. The extended flag, bit 24 of lParam,
    // describes the key itself and is added afterwards.
    BYTE modifiers = applyHotKeyRules(hk, held);
    if (lParam & (1 << 24))
        modifiers |= HOTKEYF_EXT;
    setHotKey(hk, static_cast<BYTE>(vk), modifiers, true);
}

// Once a key is stored, releases change nothing, so the combination stays after the user lets go.
// Without a key, letting go of the last modifier returns the control to its "None" text.
void onKeyUp(HotKey& hk) {
    // Only modifiers so far: show those still held.
    if (hk.key == 0)
        setHotKey(hk, 0, heldModifiers(), true);
}

HotKey* stateFor(HWND hwnd, UINT message) {
    if (message == WM_NCCREATE) {
        auto fresh = std::make_unique<HotKey>();
        fresh->hwnd = hwnd;
        attachControlState(hwnd, std::move(fresh));
    }
    return rawState(hwnd);
}

LRESULT CALLBACK hotKeyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    HotKey* hk = stateFor(hwnd, message);
    if (!hk)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY: {
        destroyControlState<HotKey>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_ERASEBKGND:
        // paintHotKey fills the whole client area, so erasing first would only add flicker.
        return 1;
    case WM_PAINT: {
        // A DC in wParam means the caller wants the picture drawn there, so BeginPaint is skipped
        // and the window's update region stays as it is.
        if (wParam) {
            paintHotKey(*hk, reinterpret_cast<HDC>(wParam));
            return 0;
        }
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintHotKey(*hk, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFONT:
        hk->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(static_cast<DWORD_PTR>(lParam)))
            InvalidateRect(hwnd, nullptr, TRUE);
        placeCaret(*hk);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(hk->font);
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        // In a dialog the arrow keys and characters come here instead of being used for
        // navigation. Tab is not asked for, so it still moves the focus on.
        return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_SETFOCUS: {
        hk->focused = true;
        HDC dc = GetDC(hwnd);
        TEXTMETRIC tm{};
        SelectObject(dc, hk->font ? static_cast<HGDIOBJ>(hk->font) : GetStockObject(SYSTEM_FONT));
        GetTextMetrics(dc, &tm);
        ReleaseDC(hwnd, dc);
        CreateCaret(hwnd, nullptr, 1, tm.tmHeight);
        placeCaret(*hk);
        ShowCaret(hwnd);
        return 0;
    }
    case WM_KILLFOCUS:
        hk->focused = false;
        DestroyCaret();
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        onKeyDown(*hk, static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        onKeyUp(*hk);
        return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
        return 0; // the key itself was taken
    case HKM_SETHOTKEY:
        // The low byte is the key and the high byte the modifiers: 0x0241 is A with
        // HOTKEYF_CONTROL, shown as "Ctrl + A". The rules are not applied to a pair set this way.
        setHotKey(*hk, LOBYTE(wParam), HIBYTE(wParam), false);
        return 0;
    case HKM_GETHOTKEY:
        return MAKEWORD(hk->key, hk->modifiers);
    case HKM_SETRULES:
        hk->invalid = static_cast<WORD>(wParam);
        hk->replacement = static_cast<BYTE>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

std::string hotKeyText(BYTE key, BYTE modifiers) {
    // HOTKEYF_EXT is left out of the test, since without a key it has nothing to describe.
    if (key == 0 && (modifiers & (HOTKEYF_CONTROL | HOTKEYF_SHIFT | HOTKEYF_ALT)) == 0)
        return userLanguage() == Language::Japanese ? "なし" : "None";
    std::string text;
    // The system's order: Ctrl, Shift, Alt.
    if (modifiers & HOTKEYF_CONTROL)
        text += keyName(VK_CONTROL, false) + " + ";
    if (modifiers & HOTKEYF_SHIFT)
        text += keyName(VK_SHIFT, false) + " + ";
    if (modifiers & HOTKEYF_ALT)
        text += keyName(VK_MENU, false) + " + ";
    if (key)
        text += keyName(key, (modifiers & HOTKEYF_EXT) != 0);
    return text;
}

// Maps the held modifiers to exactly one HKCOMB_* bit, because the rules forbid whole combinations
// and not single modifiers: forbidding HKCOMB_S stops Shift + A but leaves Ctrl + Shift + A alone.
BYTE applyHotKeyRules(const HotKey& hk, BYTE modifiers) {
    const BYTE m = modifiers & (HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT);
    WORD combination = HKCOMB_NONE;
    switch (m) {
    case 0:
        combination = HKCOMB_NONE;
        break;
    case HOTKEYF_SHIFT:
        combination = HKCOMB_S;
        break;
    case HOTKEYF_CONTROL:
        combination = HKCOMB_C;
        break;
    case HOTKEYF_ALT:
        combination = HKCOMB_A;
        break;
    case HOTKEYF_SHIFT | HOTKEYF_CONTROL:
        combination = HKCOMB_SC;
        break;
    case HOTKEYF_SHIFT | HOTKEYF_ALT:
        combination = HKCOMB_SA;
        break;
    case HOTKEYF_CONTROL | HOTKEYF_ALT:
        combination = HKCOMB_CA;
        break;
    default:
        combination = HKCOMB_SCA;
        break;
    }
    if (!(hk.invalid & combination))
        return modifiers;
    // The replacement takes the place of the entered modifiers and is not added to them. With
    // HKCOMB_S forbidden and Ctrl and Alt as replacement, Shift + A becomes Ctrl + Alt + A. The
    // extended flag is kept.
    return static_cast<BYTE>((modifiers & HOTKEYF_EXT) |
                             (hk.replacement & (HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT)));
}

ATOM registerHotKeyClass() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = hotKeyProc;
    wc.cbWndExtra = kControlExtraBytes;
    wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    wc.lpszClassName = HOTKEY_CLASS;
    return registerSystemClass(wc);
}

} // namespace lyra
