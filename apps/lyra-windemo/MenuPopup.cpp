/*
 * Runs a drop-down menu as a popup window that keeps its state in a map keyed by window handle.
 * registerMenuPopupClass has to run before openMenuPopup, which measures the items through the
 * owner, stores their rectangles and takes the mouse capture. Painting and hit testing then work
 * from those rectangles. Mouse input arrives in popupProc and keys through menuPopupKey; both end
 * in choose or close, which report to the owner with posted messages.
 */
#include "MenuPopup.h"

#include <map>
#include <memory>
#include <vector>

namespace demo {

namespace {

const char* const kClass = "DemoMenuPopup";

struct Popup {
    HWND owner = nullptr;
    HMENU menu = nullptr;
    // Index of the highlighted item, or -1 for none.
    int selected = -1;
    std::vector<RECT> items; // client coordinates
};

std::map<HWND, std::unique_ptr<Popup>>& popups() {
    static std::map<HWND, std::unique_ptr<Popup>> map;
    return map;
}

Popup* popupOf(HWND hwnd) {
    auto it = popups().find(hwnd);
    return it == popups().end() ? nullptr : it->second.get();
}

// Only separators are skipped. Greyed items can be highlighted, but choose refuses them.
bool selectable(const Popup& p, int i) {
    const UINT state = GetMenuState(p.menu, static_cast<UINT>(i), MF_BYPOSITION);
    return !(state & MF_SEPARATOR);
}

void close(HWND hwnd) {
    Popup* p = popupOf(hwnd);
    if (!p)
        return;
    // Copied first because DestroyWindow sends WM_NCDESTROY before it returns, and that handler
    // erases the Popup p points to.
    const HWND owner = p->owner;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    DestroyWindow(hwnd);
    PostMessage(owner, WM_MENUPOPUPCLOSED, 0, 0);
}

void choose(HWND hwnd, int index) {
    Popup* p = popupOf(hwnd);
    if (!p || index < 0)
        return;
    const UINT id = GetMenuItemID(p->menu, index);
    const UINT state = GetMenuState(p->menu, static_cast<UINT>(index), MF_BYPOSITION);
    // A refused item leaves the menu open. GetMenuItemID gives 0xFFFFFFFF for an item that opens a
    // sub-menu.
    if (id == 0 || id == 0xFFFFFFFF || (state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)))
        return;
    const HWND owner = p->owner;
    // The id and owner were read above because close frees p. It also posts its message first, so
    // the owner sees WM_MENUPOPUPCLOSED before WM_COMMAND.
    close(hwnd);
    PostMessage(owner, WM_COMMAND, id, 0);
}

// PtInRect leaves out the right and bottom edges, so a point on the seam between two items belongs
// to the lower one. Margins give -1.
int itemAt(const Popup& p, POINT client) {
    for (std::size_t i = 0; i < p.items.size(); ++i)
        if (PtInRect(&p.items[i], client))
            return static_cast<int>(i);
    return -1;
}

void paint(HWND hwnd, Popup& p) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT all;
    GetClientRect(hwnd, &all);
    FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
    for (std::size_t i = 0; i < p.items.size(); ++i) {
        const UINT state = GetMenuState(p.menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            RECT line{p.items[i].left + 3, p.items[i].top + 3, p.items[i].right - 3, p.items[i].top + 5};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
            continue;
        }
        MENUITEMINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA | MIIM_ID;
        GetMenuItemInfo(p.menu, static_cast<UINT>(i), TRUE, &info);
        DRAWITEMSTRUCT d{};
        d.CtlType = ODT_MENU;
        d.itemID = info.wID;
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = (static_cast<int>(i) == p.selected ? ODS_SELECTED : 0) |
                      ((state & MF_CHECKED) ? ODS_CHECKED : 0) |
                      ((state & (MF_GRAYED | MF_DISABLED)) ? ODS_GRAYED | ODS_DISABLED : 0);
        // For ODT_MENU, Win32 passes the menu handle in hwndItem.
        d.hwndItem = reinterpret_cast<HWND>(p.menu);
        d.hDC = dc;
        d.rcItem = p.items[i];
        d.itemData = info.dwItemData;
        // Fonts, colours or clipping the owner sets for one item must not carry over to the next.
        const int saved = SaveDC(dc);
        SendMessage(p.owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
        RestoreDC(dc, saved);
    }
    EndPaint(hwnd, &ps);
}

LRESULT popupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Popup* p = popupOf(hwnd);
    switch (message) {
    case WM_PAINT:
        if (p)
            paint(hwnd, *p);
        return 0;
    case WM_MOUSEMOVE: {
        if (!p)
            break;
        const int i = itemAt(*p, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // With the mouse captured, moves outside arrive too and clear the highlight; a separator
        // leaves it where it was.
        if (i != p->selected && (i < 0 || selectable(*p, i))) {
            p->selected = i;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        RECT all;
        GetClientRect(hwnd, &all);
        if (!PtInRect(&all, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
            close(hwnd); // a click anywhere else ends the menu
        return 0;
    }
    case WM_LBUTTONUP:
        if (p)
            choose(hwnd, itemAt(*p, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCDESTROY:
        // The state is freed here however the window is destroyed, but only close posts
        // WM_MENUPOPUPCLOSED.
        popups().erase(hwnd);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

void registerMenuPopupClass(HINSTANCE instance) {
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = popupProc;
    wc.hInstance = instance;
    wc.lpszClassName = kClass;
    RegisterClass(&wc);
}

HWND openMenuPopup(HWND owner, HMENU menu, POINT at) {
    auto state = std::make_unique<Popup>();
    state->owner = owner;
    state->menu = menu;
    // The owner measures every item; separators are 8 pixels high.
    int width = 0, y = 2;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        int height = 8;
        if (!(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)) {
            MENUITEMINFO info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_DATA | MIIM_ID;
            GetMenuItemInfo(menu, static_cast<UINT>(i), TRUE, &info);
            MEASUREITEMSTRUCT m{ODT_MENU, 0, info.wID, 0, 0, info.dwItemData};
            SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m));
            width = std::max(width, static_cast<int>(m.itemWidth));
            height = static_cast<int>(m.itemHeight);
        }
        state->items.push_back(RECT{2, y, 0, y + height});
        y += height;
    }
    // The right edges wait until the widest item is known.
    for (RECT& r : state->items)
        r.right = 2 + width;
    // The extra pixels are a 2-pixel margin and a 1-pixel border on each side; y already includes
    // the top margin. Two 20-pixel items around a separator take y from 2 to 50, so the window is
    // 54 high.
    HWND popup = CreateWindowEx(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kClass, "", WS_POPUP | WS_BORDER, at.x, at.y,
                                width + 6, y + 4, owner, nullptr, nullptr, nullptr);
    if (!popup)
        return nullptr;
    // Messages sent during creation find no Popup, hence the null checks in popupProc. The state
    // must be stored before ShowWindow so that painting finds it.
    popups()[popup] = std::move(state);
    ShowWindow(popup, SW_SHOWNA);
    SetCapture(popup);
    return popup;
}

void selectMenuPopupItem(HWND popup, int index) {
    // A negative index passes and clears the highlight.
    if (Popup* p = popupOf(popup); p && index < static_cast<int>(p->items.size())) {
        p->selected = index;
        InvalidateRect(popup, nullptr, FALSE);
    }
}

void menuPopupKey(HWND popup, UINT vk) {
    Popup* p = popupOf(popup);
    if (!p)
        return;
    const int count = static_cast<int>(p->items.size());
    auto step = [&](int direction) {
        int i = p->selected;
        for (int n = 0; n < count; ++n) {
            // Adding count keeps the remainder from going negative: with four items, up from 0
            // gives (0 - 1 + 4) % 4 = 3. The loop stops after count steps, even if every item is a
            // separator.
            i = (i + direction + count) % count;
            if (selectable(*p, i))
                break;
        }
        selectMenuPopupItem(popup, i);
    };
    switch (vk) {
    case VK_DOWN:
        step(1);
        break;
    case VK_UP:
        step(-1);
        break;
    case VK_RETURN:
        choose(popup, p->selected);
        break;
    case VK_ESCAPE:
        close(popup);
        break;
    default:
        break;
    }
}

} // namespace demo
