/*
 * Draws a window's menu bar and its drop-downs itself, with an ordinary HMENU as the source of
 * texts, states and command ids. The bar opens a drop-down for a clicked item after the owner has
 * brought that submenu up to date. The drop-down measures its entries, takes the mouse capture and
 * hands a chosen id back to the bar, which closes the menu and posts WM_COMMAND to the owner. Both
 * windows cache item rectangles in client coordinates, so these must be rebuilt when the menu's
 * texts or entries change. A closed drop-down is hidden and kept for a while, since its own
 * message handler may still be running.
 */
#include "host/app/HostMenuBar.h"

#include <algorithm>
#include <cctype>

#include "host/app/UiFont.h"

namespace lyra::host::app {

namespace {

constexpr const char* kDropDownClass = "LyraHostMenuDropDown";
constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 8;
constexpr int kBarPadding = 8;

// Takes a position, not a command id. The zeroed buffer gives an empty string when the lookup
// fails, and text past 255 characters is cut. The result still holds the '&' marks and the tab
// before the shortcut.
std::string rawText(HMENU menu, int index) {
    char text[256] = {};
    GetMenuString(menu, static_cast<UINT>(index), text, sizeof text, MF_BYPOSITION);
    return text;
}

bool isSeparator(HMENU menu, int index) {
    return (GetMenuState(menu, static_cast<UINT>(index), MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

// GetMenuState answers -1 for an item that does not exist; all its bits are set, so such an item
// counts as disabled.
bool isEnabled(HMENU menu, int index) {
    return (GetMenuState(menu, static_cast<UINT>(index), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) == 0;
}

// DT_CALCRECT measures without drawing, using the font selected in dc, so callers select font_
// first. An '&' prefix adds no width, as in the later drawing.
SIZE textSize(HDC dc, const std::string& text) {
    RECT r{0, 0, 0, 0};
    DrawText(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    return {r.right - r.left, r.bottom - r.top};
}

} // namespace

// Gives the bare label to search by: "&Open...\tCtrl+O" becomes "Open". The shortcut goes first,
// because the dots are at the end of the text only once it is cut off.
std::string menuItemName(HMENU menu, int index) {
    std::string text = rawText(menu, index);
    if (const auto tab = text.find('\t'); tab != std::string::npos)
        text.erase(tab);
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    if (text.ends_with("..."))
        text.erase(text.size() - 3);
    if (text.ends_with("…"))
        text.erase(text.size() - std::string_view("…").size());
    return text;
}

// Ignores case and three trailing dots on either side, so "save as" matches "Save As...". The
// sizes are compared first because std::equal reads as many characters from b as a has. The casts
// keep negative char values out of tolower, where they would be undefined.
bool sameMenuName(std::string_view a, std::string_view b) {
    auto trimmed = [](std::string_view s) {
        if (s.ends_with("..."))
            s.remove_suffix(3);
        return s;
    };
    a = trimmed(a);
    b = trimmed(b);
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// ---- the drop-down ---------------------------------------------------------------------

MenuDropDown::MenuDropDown(HostMenuBar& bar, HMENU menu) : bar_(bar), menu_(menu), font_(uiFont()) {
    registerClass(kDropDownClass, CS_SAVEBITS, COLOR_MENU);
}

// The position is in screen coordinates. Labels and shortcuts are measured as two columns, each as
// wide as its widest text, with labels at least 60.
bool MenuDropDown::open(POINT at) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font_);
    int textWidth = 60, keyWidth = 0;
    const int count = GetMenuItemCount(menu_);
    for (int i = 0; i < count; ++i) {
        const std::string text = rawText(menu_, i);
        const auto tab = text.find('\t');
        // Without a tab, find gives npos and substr(0, npos) is the whole text.
        textWidth = std::max<int>(textWidth, textSize(dc, text.substr(0, tab)).cx);
        if (tab != std::string::npos)
            keyWidth = std::max<int>(keyWidth, textSize(dc, text.substr(tab + 1)).cx);
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // With labels 60 wide and shortcuts 40, the width is 24 + 60 + 24 + 40 + 16 = 164. The
    // shortcut column and its gap drop out when no entry has a shortcut.
    const int width = 24 + textWidth + (keyWidth ? 24 + keyWidth : 0) + 16;
    int y = 2;
    items_.clear();
    // Item, separator, item start at y = 2, 22 and 30 and end at 50. Separators get a rectangle
    // too, so indexes into items_ stay equal to menu positions.
    for (int i = 0; i < count; ++i) {
        const int h = isSeparator(menu_, i) ? kSeparatorHeight : kItemHeight;
        items_.push_back({2, y, width - 2, y + h});
        y += h;
    }
    const RECT rect{at.x, at.y, at.x + width, at.y + y + 2};
    if (!create(kDropDownClass, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "", WS_POPUP | WS_BORDER, rect, bar_.owner()))
        return false;
    // Shown without activation, so the owner's window keeps its active look. The capture then
    // brings in clicks made outside the popup, which clickOutside needs.
    ShowWindow(hwnd(), SW_SHOWNA);
    SetCapture(hwnd());
    return true;
}

// Answers in screen coordinates, or an empty rectangle for an index out of range.
RECT MenuDropDown::itemRect(int index) const {
    if (index < 0 || index >= itemCount())
        return {};
    RECT r = items_[static_cast<std::size_t>(index)];
    MapWindowPoints(hwnd(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A full match anywhere wins over a longer entry: "Save" finds "Save" even if "Save As..." stands
// before it. The second pass wants a space right after the name, so "Undo" does not match
// "Undoable"; the size test keeps item[name.size()] in range.
int MenuDropDown::findItem(std::string_view name) const {
    for (int i = 0; i < itemCount(); ++i)
        if (!isSeparator(menu_, i) && sameMenuName(menuItemName(menu_, i), name))
            return i;
    // "Undo" also names "Undo Insert Pitch Bend": items that carry a step's name.
    for (int i = 0; i < itemCount(); ++i) {
        const std::string item = menuItemName(menu_, i);
        if (!isSeparator(menu_, i) && item.size() > name.size() && item[name.size()] == ' ' &&
            sameMenuName(std::string_view(item).substr(0, name.size()), name))
            return i;
    }
    return -1;
}

// Takes client coordinates. Separators answer -1 like empty space, so they are neither highlighted
// nor chosen.
int MenuDropDown::itemAt(POINT p) const {
    for (int i = 0; i < itemCount(); ++i)
        if (PtInRect(&items_[static_cast<std::size_t>(i)], p) && !isSeparator(menu_, i))
            return i;
    return -1;
}

// A disabled entry leaves the menu open. GetMenuItemID gives 0 for a separator and 0xFFFFFFFF for
// an entry with a submenu; neither is a command to send.
void MenuDropDown::choose(int index) {
    if (index < 0 || !isEnabled(menu_, index))
        return;
    const UINT id = GetMenuItemID(menu_, index);
    if (id != 0 && id != 0xFFFFFFFF)
        bar_.carryOut(id);
}

void MenuDropDown::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd(), &ps);
    RECT client;
    GetClientRect(hwnd(), &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    HGDIOBJ old = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < itemCount(); ++i) {
        RECT r = items_[static_cast<std::size_t>(i)];
        if (isSeparator(menu_, i)) {
            RECT line{r.left + 2, (r.top + r.bottom) / 2 - 1, r.right - 2, (r.top + r.bottom) / 2 + 1};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
            continue;
        }
        const bool enabled = isEnabled(menu_, i);
        if (i == hot_ && enabled) {
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, GetSysColor(enabled ? COLOR_MENUTEXT : COLOR_GRAYTEXT));
        }
        const std::string text = rawText(menu_, i);
        const auto tab = text.find('\t');
        RECT t{r.left + 22, r.top, r.right - 12, r.bottom};
        DrawText(dc, text.substr(0, tab).c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        // The shortcut shares the label's rectangle but is aligned right. DT_NOPREFIX shows an '&'
        // in it as it is, while in the label it underlines the next letter.
        if (tab != std::string::npos)
            DrawText(dc, text.substr(tab + 1).c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    }
    SelectObject(dc, old);
    EndPaint(hwnd(), &ps);
}

LRESULT MenuDropDown::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_MOUSEMOVE: {
        const int hot = itemAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (hot != hot_) {
            hot_ = hot;
            InvalidateRect(hwnd(), nullptr, FALSE);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        // Under capture the point can lie left of or above the window, so the signed GET_X_LPARAM
        // and GET_Y_LPARAM are needed. The bar has another client origin, hence the change to
        // screen coordinates.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT client;
        GetClientRect(hwnd(), &client);
        if (!PtInRect(&client, p)) {
            ClientToScreen(hwnd(), &p);
            bar_.clickOutside(p);
        }
        return 0;
    }
    case WM_LBUTTONUP:
        // Choosing happens on release. The press that opened the menu from the bar also ends here,
        // and off the items itemAt gives -1, so the menu stays open.
        choose(itemAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            bar_.closeMenus();
        else if (wParam == VK_RETURN)
            choose(hot_);
        else if (wParam == VK_DOWN || wParam == VK_UP) {
            const int step = wParam == VK_DOWN ? 1 : -1;
            for (int n = 0, i = hot_; n < itemCount(); ++n) {
                // Adding itemCount() keeps the remainder from going negative: with 5 entries, Up
                // from 0 gives 4 and Down from 4 gives 0. The loop makes at most one round, so a
                // menu of separators leaves hot_ alone and an empty one never divides by zero.
                i = (i + step + itemCount()) % itemCount();
                if (!isSeparator(menu_, i)) {
                    hot_ = i;
                    break;
                }
            }
            InvalidateRect(hwnd(), nullptr, FALSE);
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd())
            PostMessage(bar_.hwnd(), WM_CANCELMODE, 0, 0);
        return 0;
    default:
        return AppWindow::onMessage(message, wParam, lParam);
    }
}

// ---- the bar -------------------------------------------------------------------------

HostMenuBar::HostMenuBar(HWND owner, HMENU menu) : owner_(owner), menu_(menu), font_(uiFont()) {
    registerClass(kClassName, 0, COLOR_MENU);
}

// The bar owns the menu. Drop-downs refer to the bar and to a submenu that DestroyMenu destroys
// along with menu_, so they go first.
HostMenuBar::~HostMenuBar() {
    dropDown_.reset();
    closing_.reset();
    if (menu_)
        DestroyMenu(menu_);
}

int HostMenuBar::height() { return GetSystemMetrics(SM_CYMENU) + 2; }

bool HostMenuBar::create(HWND parent, const RECT& rect) {
    if (!AppWindow::create(kClassName, 0, "", WS_CHILD | WS_VISIBLE, rect, parent, 1))
        return false;
    // Must follow the window's creation, since layout measures with the window's DC.
    layout();
    return true;
}

int HostMenuBar::itemCount() const { return static_cast<int>(items_.size()); }

RECT HostMenuBar::itemRect(int index) const {
    if (index < 0 || index >= itemCount())
        return {};
    RECT r = items_[static_cast<std::size_t>(index)];
    MapWindowPoints(hwnd(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int HostMenuBar::findItem(std::string_view name) const {
    for (int i = 0; i < itemCount(); ++i)
        if (sameMenuName(menuItemName(menu_, i), name))
            return i;
    return -1;
}

// A label 30 wide gets 30 + 2 * 8 = 46, so the first item spans 2 to 48 and the next starts at 48.
// itemCount() is 0 until this has run.
void HostMenuBar::layout() {
    items_.clear();
    HDC dc = GetDC(hwnd());
    HGDIOBJ old = SelectObject(dc, font_);
    int x = 2;
    for (int i = 0; i < GetMenuItemCount(menu_); ++i) {
        const int w = textSize(dc, rawText(menu_, i)).cx + 2 * kBarPadding;
        items_.push_back({x, 1, x + w, height() - 1});
        x += w;
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd(), dc);
    InvalidateRect(hwnd(), nullptr, TRUE);
}

// An item without a submenu still closes the menu that was open. The owner is told with
// SendMessage, so its changes to texts and states are done before open() measures them.
void HostMenuBar::openItem(int index) {
    closeMenus();
    HMENU sub = GetSubMenu(menu_, index);
    if (!sub)
        return;
    // The owner brings the items up to date, as a window's menu loop does.
    SendMessage(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), static_cast<LPARAM>(index));
    open_ = index;
    InvalidateRect(hwnd(), nullptr, FALSE);
    const RECT item = itemRect(index);
    dropDown_ = std::make_unique<MenuDropDown>(*this, sub);
    if (!dropDown_->open({item.left, item.bottom})) {
        dropDown_.reset();
        open_ = -1;
    }
}

void HostMenuBar::closeMenus() {
    if (dropDown_) {
        // The drop-down may be inside one of its own messages: it goes when
        // the next one opens or the bar goes.
        closing_ = std::move(dropDown_);
        if (GetCapture() == closing_->hwnd())
            ReleaseCapture();
        ShowWindow(closing_->hwnd(), SW_HIDE);
    }
    if (open_ >= 0) {
        open_ = -1;
        InvalidateRect(hwnd(), nullptr, FALSE);
    }
}

// Posted, not sent, so the command runs after the drop-down's mouse or key handler has returned.
void HostMenuBar::carryOut(UINT id) {
    closeMenus();
    PostMessage(owner_, WM_COMMAND, id, 0);
}

// While a drop-down holds the capture, clicks on the bar arrive here instead of in the bar's own
// WM_LBUTTONDOWN. That is why a click on the open item is recognised here and closes it.
void HostMenuBar::clickOutside(POINT screen) {
    for (int i = 0; i < itemCount(); ++i) {
        const RECT r = itemRect(i);
        if (PtInRect(&r, screen)) {
            if (i == open_)
                closeMenus();
            else
                openItem(i);
            return;
        }
    }
    closeMenus();
}

void HostMenuBar::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd(), &ps);
    RECT client;
    GetClientRect(hwnd(), &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    HGDIOBJ old = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
    for (int i = 0; i < itemCount(); ++i) {
        RECT r = items_[static_cast<std::size_t>(i)];
        if (i == open_)
            DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        DrawText(dc, rawText(menu_, i).c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    SelectObject(dc, old);
    EndPaint(hwnd(), &ps);
}

LRESULT HostMenuBar::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_LBUTTONDOWN: {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        for (int i = 0; i < itemCount(); ++i)
            if (PtInRect(&items_[static_cast<std::size_t>(i)], p)) {
                openItem(i);
                return 0;
            }
        closeMenus();
        return 0;
    }
    case WM_CANCELMODE:
        closeMenus();
        return 0;
    default:
        return AppWindow::onMessage(message, wParam, lParam);
    }
}

} // namespace lyra::host::app
