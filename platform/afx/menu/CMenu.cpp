/*
 * Ties HMENU handles to CMenu objects through a map of permanent and temporary objects. Creating,
 * loading or attaching a menu registers the object as permanent, and that registration is what the
 * destructor takes as ownership. Lookups such as GetSubMenu go through FromHandle and may hand out
 * temporaries, which DeleteTempMap frees. The item functions pass straight through to Win32 with
 * the stored handle.
 */
#include "platform/afx/menu/CMenu.h"

#include "platform/afx/AfxModuleState.h"
#include "platform/afx/window/HandleMap.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

using MenuMap = lyra::afx::HandleMap<HMENU, CMenu>;

MenuMap& menuMap() {
    static const MenuMap::Traits traits{
        [](HMENU h) {
            // Set without Attach, so the temporary is not registered as an owner.
            auto menu = std::make_unique<CMenu>();
            menu->m_hMenu = h;
            return menu;
        },
        [](CMenu& menu) { menu.m_hMenu = nullptr; },
        [](HMENU h) { return ::IsMenu(h) != FALSE; },
    };
    return MenuMap::forThread(traits);
}

} // namespace

CMenu::~CMenu() {
    // A temporary is not the permanent object of its handle, so it goes away without destroying
    // the menu.
    if (m_hMenu && menuMap().lookupPermanent(m_hMenu) == this)
        DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU hMenu) { return menuMap().fromHandle(hMenu); }
CMenu* CMenu::FromHandlePermanent(HMENU hMenu) { return hMenu ? menuMap().lookupPermanent(hMenu) : nullptr; }
void CMenu::DeleteTempMap() { menuMap().deleteTemporaries(); }

BOOL CMenu::Attach(HMENU hMenu) {
    ASSERT(m_hMenu == nullptr);
    if (!hMenu)
        return FALSE;
    m_hMenu = hMenu;
    menuMap().setPermanent(hMenu, this);
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    // Leaves the entry alone when it belongs to another object for the same handle.
    if (h && menuMap().lookupPermanent(h) == this)
        menuMap().removePermanent(h);
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(LPCSTR lpszResourceName) { return Attach(::LoadMenu(AfxGetResourceHandle(), lpszResourceName)); }
BOOL CMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(nIDResource)); }

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu)
        return FALSE;
    // Detach runs before the call, so the map no longer knows the handle when the menu is
    // destroyed.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
// A sub-menu under the item survives RemoveMenu, while DeleteMenu destroys it as well.
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }

UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
int CMenu::GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const {
    return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    // With no buffer the call answers the text's length without the terminator. For "Open" that is
    // 4, so the second call is told 5 to fit the terminator too. An empty text and a failed call
    // both end in an empty string and 0.
    const int length = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (length <= 0) {
        rString.Empty();
        return 0;
    }
    ::GetMenuString(m_hMenu, nIDItem, rString.GetBuffer(length), length + 1, nFlags);
    // Sets the string's length from the terminator just written.
    rString.ReleaseBuffer();
    return rString.GetLength();
}
BOOL CMenu::GetMenuItemInfo(UINT nIDItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos) {
    return ::GetMenuItemInfo(m_hMenu, nIDItem, fByPos, lpMenuItemInfo);
}
BOOL CMenu::SetMenuItemInfo(UINT nIDItem, LPCMENUITEMINFO lpMenuItemInfo, BOOL fByPos) {
    return ::SetMenuItemInfo(m_hMenu, nIDItem, fByPos, lpMenuItemInfo);
}
// The answer can be a permanent object if the program attached one to that sub-menu.
CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    return static_cast<UINT>(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
}
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}

// Owner-drawn menus override both of these.
void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
