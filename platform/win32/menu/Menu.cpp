/*
 * Keeps menus in a table keyed by handle and implements the Win32 menu calls on top of it. A menu
 * holds its items directly and refers to sub-menus by handle, so walking or destroying a tree
 * means looking each level up again. Searches by command id go through findMenuItem, which
 * descends into sub-menus and reports which menu really holds the item. The mutex covers the table
 * and the handle counter only: a Menu pointer lasts until that menu is destroyed, and an item
 * pointer only until its menu's item list changes.
 */
#include "platform/win32/menu/Menu.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/win32/WinUser.h"
#include "platform/win32/message/MessageQueue.h"
#include "platform/win32/resource/Resources.h"
#include "platform/win32/window/Window.h"

namespace lyra {

namespace {

// The id stored for an item that opens a sub-menu. GetMenuItemID also answers it for a bad menu or
// position.
constexpr UINT kPopupId = 0xFFFFFFFF;
// MF_APPEND, MF_CHANGE and MF_DELETE share their bits with item flags and
// are not used by these calls; only MF_BYPOSITION says how to find the item.
constexpr UINT kStoredFlags = ~MF_BYPOSITION;

// Not recursive: findMenu and addMenu lock it themselves, so code that holds it must not call them
// or anything built on them.
std::mutex g_mutex;
std::map<HMENU, std::unique_ptr<Menu>>& table() {
    static std::map<HMENU, std::unique_ptr<Menu>> map;
    return map;
}
UINT_PTR g_next = 0x600010;

HMENU addMenu(bool popup) {
    std::lock_guard lock(g_mutex);
    const auto h = reinterpret_cast<HMENU>(g_next);
    g_next += 4;
    auto m = std::make_unique<Menu>();
    m->popup = popup;
    table()[h] = std::move(m);
    return h;
}

// idOrPopup is a menu handle with MF_POPUP and a command id otherwise; a separator ignores it. The
// text argument changes meaning too: with MF_OWNERDRAW the pointer itself is kept as the item's
// data, and for separators and bitmaps it is dropped.
MenuItem makeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    MenuItem item;
    item.flags = flags & kStoredFlags;
    if (flags & MF_POPUP) {
        item.popup = reinterpret_cast<HMENU>(idOrPopup);
        item.id = kPopupId;
    } else if (!(flags & MF_SEPARATOR)) {
        item.id = static_cast<UINT>(idOrPopup);
    }
    if (flags & MF_OWNERDRAW)
        item.data = reinterpret_cast<ULONG_PTR>(text);
    else if (!(flags & (MF_SEPARATOR | MF_BITMAP)) && text)
        item.text = text;
    return item;
}

} // namespace

Menu* findMenu(HMENU menu) {
    std::lock_guard lock(g_mutex);
    auto it = table().find(menu);
    return it == table().end() ? nullptr : it->second.get();
}

// By position only the given menu is searched. By command the search goes depth first and the
// first match wins; owner and index then name the menu that holds the item, which may be a
// sub-menu. Both are written only on success.
MenuItem* findMenuItem(HMENU menu, UINT item, UINT flags, Menu** owner, int* index) {
    Menu* m = findMenu(menu);
    if (!m)
        return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size())
            return nullptr;
        if (owner)
            *owner = m;
        if (index)
            *index = static_cast<int>(item);
        return &m->items[item];
    }
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        // An item that opens a sub-menu never matches a command itself, only what lies inside it
        // does; it can be reached by position. A handle to a destroyed sub-menu finds nothing and
        // the search moves on.
        if (it.popup) {
            if (MenuItem* inner = findMenuItem(it.popup, item, flags, owner, index))
                return inner;
            continue;
        }
        if (it.id == item && !(it.flags & MF_SEPARATOR)) {
            if (owner)
                *owner = m;
            if (index)
                *index = static_cast<int>(i);
            return &it;
        }
    }
    return nullptr;
}

namespace {

// Builds the sub-menu of rows[begin..] at the given depth; answers the row
// after it, or npos for a malformed table.
constexpr std::size_t kBad = static_cast<std::size_t>(-1);

std::size_t buildFrom(HMENU menu, std::span<const MenuItemResource> rows, std::size_t i, int depth) {
    // For depths 0 (a popup), 1, 1, 0 the outer call opens the sub-menu at row 0, the inner call
    // takes rows 1 and 2 and stops at row 3 because 0 is less than 1, and the outer call appends
    // row 3 and answers 4.
    while (i < rows.size() && rows[i].depth >= depth) {
        const MenuItemResource& row = rows[i];
        if (row.depth != depth)
            return kBad; // a row deeper than a sub-menu opened
        if (row.flags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            // Attached before it is filled, so that when a later row proves malformed, destroying
            // the top menu also frees the half-built sub-menus.
            AppendMenu(menu, row.flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), row.text);
            i = buildFrom(sub, rows, i + 1, depth + 1);
            if (i == kBad)
                return kBad;
        } else {
            AppendMenu(menu, row.flags, row.id, row.text);
            ++i;
        }
    }
    return i;
}

} // namespace

} // namespace lyra

using lyra::findMenuItem;
using lyra::Menu;
using lyra::MenuItem;

HMENU CreateMenu() { return lyra::addMenu(false); }
HMENU CreatePopupMenu() { return lyra::addMenu(true); }

// Takes the whole tree of sub-menus with it, so a sub-menu shared with another menu is gone there
// too.
BOOL DestroyMenu(HMENU menu) {
    std::unique_ptr<Menu> gone;
    {
        std::lock_guard lock(lyra::g_mutex);
        auto it = lyra::table().find(menu);
        if (it == lyra::table().end()) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        // The menu leaves the table before its sub-menus are visited, and the lock is released
        // because each recursive call takes it again. A menu that somehow contains itself
        // therefore ends the recursion: the second lookup finds nothing.
        gone = std::move(it->second);
        lyra::table().erase(it);
    }
    for (MenuItem& item : gone->items)
        if (item.popup)
            DestroyMenu(item.popup);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return lyra::findMenu(menu) ? TRUE : FALSE; }

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const lyra::MenuResource* r = lyra::findMenu(instance, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
    if (!r) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HMENU menu = CreateMenu();
    // Comparing with the row count catches both kinds of bad table: the kBad answer and a walk
    // that stopped before the last row.
    if (lyra::buildFrom(menu, r->items, 0, 0) != r->items.size()) {
        DestroyMenu(menu);
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return menu;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    Menu* m = lyra::findMenu(menu);
    if (!m)
        return FALSE;
    m->items.push_back(lyra::makeItem(flags, idOrPopup, text));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    Menu* m = lyra::findMenu(menu);
    if (!m)
        return FALSE;
    if (flags & MF_BYPOSITION) {
        const std::size_t at = std::min<std::size_t>(position, m->items.size()); // -1: the end
        m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), lyra::makeItem(flags, idOrPopup, text));
        return TRUE;
    }
    // The new item goes into the menu that holds the named command, directly before it, even when
    // that is a sub-menu of the one passed in.
    Menu* owner = nullptr;
    int index = 0;
    if (!findMenuItem(menu, position, flags, &owner, &index))
        return FALSE;
    owner->items.insert(owner->items.begin() + index, lyra::makeItem(flags, idOrPopup, text));
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    MenuItem* item = findMenuItem(menu, position, flags);
    if (!item) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    // The item is replaced as a whole, so a state the flags leave out is lost: modifying a checked
    // item without MF_CHECKED unchecks it.
    MenuItem next = lyra::makeItem(flags, idOrPopup, text);
    // A sub-menu replaced by something else goes with it.
    if (item->popup && item->popup != next.popup)
        DestroyMenu(item->popup);
    *item = std::move(next);
    return TRUE;
}

static BOOL takeOut(HMENU menu, UINT position, UINT flags, bool destroy) {
    Menu* owner = nullptr;
    int index = 0;
    MenuItem* item = findMenuItem(menu, position, flags, &owner, &index);
    if (!item)
        return FALSE;
    // Read before the erase, after which item no longer points at this entry.
    const HMENU popup = item->popup;
    owner->items.erase(owner->items.begin() + index);
    if (destroy && popup)
        DestroyMenu(popup);
    return TRUE;
}

// Leaves a sub-menu alive, so its handle can be attached elsewhere and must be destroyed by the
// caller otherwise; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return takeOut(menu, position, flags, false); }
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return takeOut(menu, position, flags, true); }

int GetMenuItemCount(HMENU menu) {
    Menu* m = lyra::findMenu(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    Menu* m = lyra::findMenu(menu);
    if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
        return lyra::kPopupId;
    return m->items[static_cast<std::size_t>(position)].id;
}

// Null for an ordinary item as well as for a bad menu or position.
HMENU GetSubMenu(HMENU menu, int position) {
    Menu* m = lyra::findMenu(menu);
    if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
        return nullptr;
    return m->items[static_cast<std::size_t>(position)].popup;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
    MenuItem* it = findMenuItem(menu, item, flags);
    if (!it) {
        if (buffer && size > 0)
            buffer[0] = 0;
        return 0;
    }
    // Without a buffer the answer is the text's length, with no terminator counted.
    if (!buffer)
        return static_cast<int>(it->text.size());
    return lyra::copyWindowText(it->text, buffer, size);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = findMenuItem(menu, item, flags);
    if (!it)
        return 0xFFFFFFFF;
    // The item count goes above the low byte of flags: a grayed sub-menu item (MF_GRAYED 0x1,
    // MF_POPUP 0x10) with 3 entries answers 0x311. The max turns the -1 for a destroyed sub-menu
    // into 0, so it cannot fill the upper bits.
    if (it->popup)
        return (static_cast<UINT>(std::max(GetMenuItemCount(it->popup), 0)) << 8) | (it->flags & 0xFF) | MF_POPUP;
    return it->flags;
}

// The check argument carries both the way to find the item (MF_BYPOSITION or by command) and the
// new state. Only MF_CHECKED is taken from it.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
    MenuItem* it = findMenuItem(menu, item, check);
    if (!it)
        return 0xFFFFFFFF;
    const DWORD old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    MenuItem* it = findMenuItem(menu, item, enable);
    // -1 in a BOOL means no such item. It differs from 0, which says that the item was enabled
    // before, so callers cannot treat the answer as plain success or failure.
    if (!it)
        return -1;
    const UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(old);
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    bool found = false;
    for (UINT i = first; i <= last; ++i) {
        MenuItem* it = findMenuItem(menu, i, flags);
        if (!it)
            continue;
        if (i == check) {
            it->flags |= MF_CHECKED | MFT_RADIOCHECK;
            found = true;
        } else {
            // Only the check goes; the radio type stays on the item. If check lies outside the
            // range, every item found is unchecked and the answer is FALSE.
            it->flags &= ~MF_CHECKED;
        }
        // Leaves before the increment, since with last at 0xFFFFFFFF the counter would wrap to 0
        // and the loop would never end.
        if (i == last)
            break;
    }
    return found ? TRUE : FALSE;
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info) {
    MenuItem* it = info ? findMenuItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND) : nullptr;
    if (!it)
        return FALSE;
    const UINT typeBits = MFT_BITMAP | MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_OWNERDRAW | MFT_RADIOCHECK |
                          MFT_SEPARATOR | MFT_RIGHTJUSTIFY;
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE))
        info->fType = it->flags & typeBits;
    if (info->fMask & MIIM_STATE)
        info->fState = it->flags & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
    if (info->fMask & MIIM_ID)
        info->wID = it->id;
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = it->popup;
    if (info->fMask & MIIM_DATA)
        info->dwItemData = it->data;
    // cch is the buffer's size on the way in and a text length on the way out. With no buffer or a
    // size of 0 it receives the full length, so a caller can ask first and fetch the text in a
    // second call.
    if (info->fMask & (MIIM_TYPE | MIIM_STRING)) {
        if (info->dwTypeData && info->cch > 0)
            info->cch =
                static_cast<UINT>(lyra::copyWindowText(it->text, info->dwTypeData, static_cast<int>(info->cch)));
        else
            info->cch = static_cast<UINT>(it->text.size());
    }
    return TRUE;
}

// Changes only the fields fMask names. The order matters: the type is set before the text is
// looked at, and the id before the sub-menu.
static void applyInfo(MenuItem& it, LPCMENUITEMINFO info) {
    const UINT typeBits = MFT_BITMAP | MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_OWNERDRAW | MFT_RADIOCHECK |
                          MFT_SEPARATOR | MFT_RIGHTJUSTIFY;
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE))
        it.flags = (it.flags & ~typeBits) | (info->fType & typeBits);
    if (info->fMask & MIIM_STATE)
        it.flags = (it.flags & ~(MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT)) | info->fState;
    if (info->fMask & MIIM_ID)
        it.id = info->wID;
    // Keeps the handle, MF_POPUP and the id in step. Attaching a sub-menu overrides an id given in
    // the same call; detaching one leaves the id as it is.
    if (info->fMask & MIIM_SUBMENU) {
        it.popup = info->hSubMenu;
        it.flags = info->hSubMenu ? (it.flags | MF_POPUP) : (it.flags & ~MF_POPUP);
        if (info->hSubMenu)
            it.id = lyra::kPopupId;
    }
    if (info->fMask & MIIM_DATA)
        it.data = info->dwItemData;
    // Tests the flags as just updated, so a call that turns the item into a separator leaves its
    // text alone. A null dwTypeData empties the text.
    if ((info->fMask & (MIIM_TYPE | MIIM_STRING)) && !(it.flags & (MFT_SEPARATOR | MFT_OWNERDRAW)))
        it.text = info->dwTypeData ? info->dwTypeData : "";
}

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info) {
    MenuItem* it = info ? findMenuItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND) : nullptr;
    if (!it)
        return FALSE;
    applyInfo(*it, info);
    return TRUE;
}

BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info) {
    // Inserts a blank item first, then finds it again and fills it through applyInfo, so both ways
    // of placing it follow InsertMenu's rules.
    if (!info || !InsertMenu(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, 0, ""))
        return FALSE;
    Menu* m = lyra::findMenu(menu);
    if (byPosition) {
        // Repeats InsertMenu's clamping on the list that has grown by one: position 0xFFFFFFFF in
        // a menu of 3 put the item at index 3, and min with 4 - 1 gives 3 again.
        const std::size_t at = std::min<std::size_t>(item, m->items.size() - 1);
        applyInfo(m->items[at], info);
        return TRUE;
    }
    // The new item sits just before the one the command named.
    Menu* owner = nullptr;
    int index = 0;
    // The insertion moved the named item on by one: if command 40 was at index 2, it is now at 3
    // and the blank item is at 2.
    findMenuItem(menu, item, MF_BYCOMMAND, &owner, &index);
    if (owner && index > 0)
        applyInfo(owner->items[static_cast<std::size_t>(index - 1)], info);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    lyra::Window* w = lyra::findWindow(hwnd);
    // A child window answers null whatever its menu field holds.
    return w && !w->isChild() ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    lyra::Window* w = lyra::findWindow(hwnd);
    // A null menu is allowed and takes the menu off the window; a handle that is not a live menu
    // is refused.
    if (!w || w->isChild() || (menu && !IsMenu(menu)))
        return FALSE;
    w->menu = menu;
    // Moves, resizes and reorders nothing; the call is made for SWP_FRAMECHANGED, which has the
    // frame worked out again now that a menu bar may have come or gone. The previous menu is not
    // destroyed.
    return SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    // One system menu per window, made when first asked for.
    static std::map<HWND, HMENU> menus;
    if (!IsWindow(hwnd))
        return nullptr;
    auto it = menus.find(hwnd);
    // Reverting only discards the window's copy and answers null; the next call without revert
    // builds a fresh default menu.
    if (revert) {
        if (it != menus.end()) {
            DestroyMenu(it->second);
            menus.erase(it);
        }
        return nullptr;
    }
    // The handle is checked because a program may have destroyed the menu through DestroyMenu; a
    // new one then takes its place in the map.
    if (it != menus.end() && IsMenu(it->second))
        return it->second;
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    menus[hwnd] = m;
    return m;
}

BOOL DrawMenuBar(HWND hwnd) {
    lyra::Window* w = lyra::findWindow(hwnd);
    if (!w)
        return FALSE;
    // Nothing is drawn here. The frame is marked as due, and the window's queue, if it has one, is
    // woken to get to it.
    w->frameNeeded = true;
    if (w->queue)
        w->queue->wake();
    return TRUE;
}
