/*
 * Shows a popup menu as a topmost window that does not take the activation; the bar holds the
 * mouse capture while it is open. Open works on a copy of the popup: it creates the window, lets
 * the frame update the copy, then measures, places and shows it. Each window owns the one opened
 * from it through m_pChild, so mouse messages pass down this chain and closing starts at the
 * innermost window. A chosen command goes back to the bar, which may close the menus and end a
 * child window, so the handlers touch no member after that call.
 */
#include "framework/menubar/CMenuWnd.h"

#include <algorithm>

#include "framework/menubar/CMenuBar.h"
#include "framework/menubar/CMenuCmdUI.h"
#include "framework/menubar/MenuMetrics.h"
#include "framework/menubar/MenuSounds.h"
#include "platform/afx/MessageMap.h"
#include "platform/afx/gdi/CDC.h"
#include "platform/afx/gdi/CPaintDC.h"
#include "platform/afx/gdi/ScopedSelection.h"
#include "platform/win32/Windows.h"

IMPLEMENT_DYNAMIC(CMenuWnd, CWnd)

BEGIN_MESSAGE_MAP(CMenuWnd, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_TIMER()
ON_WM_CLOSE()
ON_WM_MOUSEACTIVATE()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {

constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT kHoverDelay = 200;
constexpr int kSeparatorHeight = 6;

// A copy of popup: states kept (owner-draw cleared), ids and texts of the
// command items, separators, sub-menus copied into new menus.
HMENU copyMenu(HMENU popup) {
    // The frame can change the copy, and CMenuEx can make it owner-drawn, without touching the
    // source menu. Destroying the copy also destroys its copied sub-menus.
    HMENU copy = ::CreatePopupMenu();
    const int count = ::GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        char text[512] = {};
        MENUITEMINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        // GetMenuItemInfo overwrites cch with the text's length, so the structure is set up afresh
        // for each item.
        info.cch = sizeof text;
        if (!::GetMenuItemInfo(popup, static_cast<UINT>(i), TRUE, &info))
            continue;
        MENUITEMINFO item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
        item.fType = info.fType & ~MFT_OWNERDRAW;
        item.fState = info.fState;
        item.wID = info.wID;
        if (!(info.fType & MFT_SEPARATOR)) {
            item.fMask |= MIIM_STRING;
            item.dwTypeData = text;
        }
        if (info.hSubMenu) {
            item.fMask |= MIIM_SUBMENU;
            item.hSubMenu = copyMenu(info.hSubMenu);
        }
        ::InsertMenuItem(copy, static_cast<UINT>(i), TRUE, &item);
    }
    return copy;
}

LPCSTR menuWindowClass() {
    // The class is registered once, on first use. It has no background brush, as OnPaint fills the
    // whole client area; CS_SAVEBITS lets the system restore what the menu covered.
    static const LPCSTR name = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
    return name;
}

} // namespace

// The items are drawn in this font and measured in the one of m_menu. Both come from
// CreateMenuFont, so the widths agree.
CMenuWnd::CMenuWnd() { lyra::CreateMenuFont(m_font); }

CMenuWnd::~CMenuWnd() { Close(); }

CWnd* CMenuWnd::Frame() const { return m_pBar ? m_pBar->GetFrame() : nullptr; }

BOOL CMenuWnd::Open(CMenuBar* bar, CMenuWnd* parent, HMENU source, const CRect& anchor, int initialSelection,
                    UINT index) {
    Close();
    if (!source)
        return FALSE;
    m_pBar = bar;
    m_pParent = parent;
    m_nMenuId = bar->GetMenuId();
    HMENU copy = copyMenu(source);
    // The window starts with no size and hidden, because its size is known only after the frame
    // has updated the items and they have been measured.
    if (!CreateEx(WS_EX_NOACTIVATE | WS_EX_TOPMOST, menuWindowClass(), "", WS_POPUP, 0, 0, 0, 0, bar->m_hWnd,
                  nullptr)) {
        ::DestroyMenu(copy);
        return FALSE;
    }
    // The page's own update of the popup: enabling, check marks, key texts,
    // items added or removed. It may also close the menus or destroy the
    // page; the opening then ends here.
    const HWND barWindow = bar->m_hWnd;
    // The window already exists here, so a handler that closes the menus shows up below as a null
    // m_hWnd. The bar's handle was copied beforehand, so that the test need not read it from the
    // bar.
    if (CWnd* frame = Frame())
        frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(copy), MAKELPARAM(index, FALSE));
    // Until AttachPopup takes the copy it belongs to this function, so leaving early has to
    // destroy it.
    if (!m_hWnd || !::IsWindow(barWindow) || (parent && !parent->m_hWnd)) {
        ::DestroyMenu(copy);
        if (m_hWnd)
            DestroyWindow();
        return FALSE;
    }
    // Counted only now, since the handler may have added or removed items. The first selection is
    // set directly and not through Select, so it shows no prompt and starts no hover timer.
    const int count = ::GetMenuItemCount(copy);
    m_nSelected = initialSelection < count ? initialSelection : -1;
    m_menu.AttachPopup(copy);
    m_nPopup = 0;

    // Measure: the widest item, the items' heights.
    int width = 0;
    int height = 0;
    std::vector<int> heights;
    for (int i = 0; i < count; ++i) {
        if (IsSeparator(i)) {
            heights.push_back(kSeparatorHeight);
        } else {
            MENUITEMINFO info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_DATA | MIIM_ID;
            ::GetMenuItemInfo(copy, static_cast<UINT>(i), TRUE, &info);
            MEASUREITEMSTRUCT mis{ODT_MENU, 0, info.wID, 0, 0, info.dwItemData};
            m_menu.MeasureItem(&mis);
            width = std::max(width, static_cast<int>(mis.itemWidth));
            heights.push_back(static_cast<int>(mis.itemHeight));
        }
        height += heights.back();
    }
    m_rcItems.clear();
    // The items start at 2, inside the raised edge, and follow each other without gaps: heights of
    // 20, 6 and 20 give rows 2 to 22, 22 to 28 and 28 to 48.
    for (int i = 0, y = 2; i < count; ++i) {
        m_rcItems.emplace_back(2, y, 2 + width, y + heights[static_cast<std::size_t>(i)]);
        y += heights[static_cast<std::size_t>(i)];
    }

    lyra::MenuPlacement place;
    place.anchor = anchor;
    place.child = parent != nullptr;
    if (parent) {
        CRect parentWindow;
        parent->GetWindowRect(&parentWindow);
        place.parentWidth = parentWindow.Width();
    }
    place.measured = CSize(width, height);
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &place.workArea, 0);
    const CRect at = lyra::PlaceDropDown(place);
    SetWindowPos(nullptr, at.left, at.top, at.Width(), at.Height(), SWP_NOZORDER | SWP_NOACTIVATE);

    m_mnemonics.clear();
    for (int i = 0; i < count; ++i) {
        char text[512] = {};
        ::GetMenuString(copy, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        const unsigned c = lyra::MnemonicOf(text);
        const UINT id = IsSubMenu(i) ? 0xFFFF : (::GetMenuItemID(copy, i) & 0xFFFF);
        // Separators and items without a mnemonic get an entry too, so that an index in
        // m_mnemonics is also the item's index, as HandleMnemonic needs.
        m_mnemonics.push_back({static_cast<WORD>(c != 0), static_cast<WORD>(c), static_cast<WORD>(id)});
    }

    ShowWindow(SW_SHOWNA);
    UpdateWindow();
    // Windows reports a mouse move when a window appears under a resting cursor. Skipping one move
    // keeps that from changing the selection.
    m_bIgnoreMove = TRUE;
    lyra::PlayMenuSound(lyra::kMenuPopupSound);
    if (CWnd::GetCapture() != bar)
        bar->SetCapture();
    return TRUE;
}

void CMenuWnd::Close() {
    // The order matters: the child goes first, then the timer while its window still exists, and
    // the menu only after the window that draws from it. Calling this on a closed drop-down does
    // no harm, which Open and the destructor rely on.
    CloseChild();
    if (m_nTimer && m_hWnd)
        KillTimer(m_nTimer);
    m_nTimer = 0;
    if (m_hWnd)
        DestroyWindow();
    m_menu.Clear();
    m_nSelected = -1;
    m_rcItems.clear();
    m_mnemonics.clear();
}

void CMenuWnd::CloseChild() {
    if (!m_pChild)
        return;
    // This ends the child object, so a child that calls it on its parent must return at once.
    m_pChild->Close();
    m_pChild.reset();
    m_bIgnoreMove = TRUE;
}

void CMenuWnd::OpenChild(int index, int initialSelection) {
    CloseChild();
    if (!IsSubMenu(index))
        return;
    CRect anchor = GetItemRect(index);
    ClientToScreen(&anchor);
    // The child joins the chain only after it has opened; if Open fails, the unique_ptr deletes it
    // and this window stays without a child.
    auto child = std::make_unique<CMenuWnd>();
    if (child->Open(m_pBar, this, ::GetSubMenu(m_menu.Popup(), index), anchor, initialSelection,
                    static_cast<UINT>(index)))
        m_pChild = std::move(child);
    m_bIgnoreMove = TRUE;
}

CMenuWnd* CMenuWnd::Deepest() {
    CMenuWnd* w = this;
    while (w->m_pChild)
        w = w->m_pChild.get();
    return w;
}

CMenuWnd* CMenuWnd::FindAt(CPoint screen) {
    // The mouse handlers use this only to ask whether the point lies in the child or below it.
    // They then pass the message one window down, where the same question is asked again, so the
    // deepest window under the point gets it.
    for (CMenuWnd* w = this; w && w->m_hWnd; w = w->m_pChild.get()) {
        CRect r;
        w->GetWindowRect(&r);
        if (r.PtInRect(screen))
            return w;
    }
    return nullptr;
}

void CMenuWnd::RouteMouse(UINT message, CPoint screen) {
    CPoint client = screen;
    ScreenToClient(&client);
    SendMessage(message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(client.x, client.y));
}

UINT CMenuWnd::GetItemId(int index) const { return ::GetMenuItemID(m_menu.Popup(), index); }

bool CMenuWnd::IsSeparator(int index) const {
    return (::GetMenuState(m_menu.Popup(), static_cast<UINT>(index), MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

bool CMenuWnd::IsSubMenu(int index) const {
    // The range check lets callers pass m_nSelected even when it is -1.
    return index >= 0 && index < GetItemCount() && ::GetSubMenu(m_menu.Popup(), index) != nullptr;
}

int CMenuWnd::HitTest(CPoint point) const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_rcItems[static_cast<std::size_t>(i)].PtInRect(point))
            return i;
    return -1;
}

UINT CMenuWnd::ItemState(int index) const {
    const UINT menuState = ::GetMenuState(m_menu.Popup(), static_cast<UINT>(index), MF_BYPOSITION);
    UINT state = 0;
    if (menuState & MF_CHECKED)
        state |= ODS_CHECKED;
    if (menuState & (MF_GRAYED | MF_DISABLED))
        state |= ODS_GRAYED | ODS_DISABLED;
    if (index == m_nSelected)
        state |= ODS_SELECTED;
    if (!IsSubMenu(index)) {
        const UINT id = GetItemId(index);
        CWnd* frame = Frame();
        // A command that nothing in the frame's routing handles is drawn disabled, whatever the
        // menu says. The update handler is asked anew at each drawing. Either case sets
        // ODS_DISABLED alone, while a state from the menu also sets ODS_GRAYED.
        if (!lyra::HasCommandHandler(frame, id) || !lyra::IsCommandEnabled(frame, id))
            state |= ODS_DISABLED;
    }
    return state;
}

BOOL CMenuWnd::IsItemDrawnDisabled(int index) const { return (ItemState(index) & ODS_DISABLED) != 0; }

void CMenuWnd::DrawMenuItem(CDC& dc, int index) {
    const CRect item = GetItemRect(index);
    CRect client;
    GetClientRect(&client);
    if (IsSeparator(index)) {
        dc.FillSolidRect(&item, ::GetSysColor(COLOR_MENU));
        // The shadow and highlight lines take the third and fourth of the separator's six pixel
        // rows, leaving two free above and below.
        const int y = item.top + 2;
        dc.FillSolidRect(item.left + 3, y, client.Width() - 10, 1, ::GetSysColor(COLOR_3DSHADOW));
        dc.FillSolidRect(item.left + 3, y + 1, client.Width() - 10, 1, ::GetSysColor(COLOR_3DHILIGHT));
        return;
    }
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_ID;
    ::GetMenuItemInfo(m_menu.Popup(), static_cast<UINT>(index), TRUE, &info);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = info.wID;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ItemState(index);
    dis.hwndItem = reinterpret_cast<HWND>(m_menu.Popup());
    dis.hDC = dc.m_hDC;
    dis.rcItem = item;
    dis.itemData = info.dwItemData;
    m_menu.DrawItem(&dis);
    if (IsSubMenu(index)) {
        // The arrow: a triangle pointing right, as tall as half the menu height.
        const int size = ::GetSystemMetrics(SM_CYMENU);
        // With SM_CYMENU at 20, half is 5 and the arrow starts 12 pixels from the right edge. Its
        // six columns are 11, 9, 7, 5, 3 and 1 pixels high, and it fits in the 16 pixels that
        // MeasureItem leaves free.
        const int half = size / 4;
        const int x0 = item.right - size / 2 - half / 2;
        const int cy = item.top + item.Height() / 2;
        const COLORREF colour = index == m_nSelected ? RGB(255, 255, 255) : ::GetSysColor(COLOR_MENUTEXT);
        for (int i = 0; i <= half; ++i)
            dc.FillSolidRect(x0 + i, cy - half + i, 1, 2 * (half - i) + 1, colour);
    }
}

void CMenuWnd::RedrawItem(int index) {
    // An index of -1 is ignored, so Select can pass the old and the new selection without checking
    // them.
    if (index < 0 || index >= GetItemCount() || !m_hWnd)
        return;
    CDC* dc = GetDC();
    {
        lyra::ScopedSelection font(*dc, &m_font);
        DrawMenuItem(*dc, index);
    }
    ReleaseDC(dc);
}

BOOL CMenuWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CMenuWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_MENU));
    dc.DrawEdge(&client, EDGE_RAISED, BF_RECT);
    lyra::ScopedSelection font(dc, &m_font);
    for (int i = 0; i < GetItemCount(); ++i)
        DrawMenuItem(dc, i);
}

void CMenuWnd::Select(int index) {
    // A timer still running belongs to the item being left and would otherwise open a sub-menu for
    // the new one.
    if (m_nTimer) {
        KillTimer(m_nTimer);
        m_nTimer = 0;
    }
    CloseChild();
    const int old = m_nSelected;
    // Set before the redrawing, because ItemState compares each index with m_nSelected.
    m_nSelected = index;
    RedrawItem(old);
    RedrawItem(index);
    const bool command = index >= 0 && !IsSeparator(index) && !IsSubMenu(index);
    m_pBar->ShowPrompt(command ? GetItemId(index) : 0);
    // A sub-menu opens after the selection has rested on it for 200 milliseconds, so passing over
    // it opens nothing.
    if (IsSubMenu(index))
        m_nTimer = SetTimer(kHoverTimer, kHoverDelay);
}

void CMenuWnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kHoverTimer)
        return;
    // A window timer repeats until it is killed, and one tick is enough here.
    KillTimer(kHoverTimer);
    m_nTimer = 0;
    if (IsSubMenu(m_nSelected))
        OpenChild(m_nSelected, -1);
}

void CMenuWnd::OnMouseMove(UINT, CPoint point) {
    if (m_bIgnoreMove) {
        m_bIgnoreMove = FALSE;
        return;
    }
    if (m_pChild) {
        CPoint screen = point;
        ClientToScreen(&screen);
        if (m_pChild->FindAt(screen)) {
            m_pChild->RouteMouse(WM_MOUSEMOVE, screen);
            return;
        }
    }
    const int item = HitTest(point);
    // Over the border the sub-menu closes, but the selection stays.
    if (item < 0) {
        CloseChild();
        return;
    }
    // Moving within the selected item does nothing, which keeps its open sub-menu in place.
    if (item != m_nSelected)
        Select(item);
}

void CMenuWnd::OnLButtonUp(UINT, CPoint point) {
    if (m_pChild) {
        CPoint screen = point;
        ClientToScreen(&screen);
        if (m_pChild->FindAt(screen)) {
            m_pChild->RouteMouse(WM_LBUTTONUP, screen);
            return;
        }
    }
    const int item = HitTest(point);
    // The release counts only on the item already selected, so letting go over the border or over
    // another item chooses nothing.
    if (item >= 0 && item == m_nSelected)
        m_pBar->CarryOut(this, item);
}

void CMenuWnd::OnClose() {
    // Posted to the outermost drop-down when a command is carried out.
    if (m_pBar && !m_pParent)
        m_pBar->CloseMenus();
}

// The click is still delivered, but the window that was active stays so.
int CMenuWnd::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

BOOL CMenuWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (m_nSelected >= 0 && (IsSeparator(m_nSelected) || IsSubMenu(m_nSelected)))
        return TRUE; // the current cursor stays
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CMenuWnd::HandleMnemonic(UINT vk) {
    std::vector<int> matches;
    for (int i = 0; i < static_cast<int>(m_mnemonics.size()); ++i) {
        const Mnemonic& m = m_mnemonics[static_cast<std::size_t>(i)];
        // Letters by their upper case: that is their virtual-key code.
        if (m.has && lyra::FoldMnemonic(m.character) == vk)
            matches.push_back(i);
    }
    if (matches.empty())
        return FALSE;
    // A mnemonic shared by several items only moves the selection: to the next match below it, or
    // back to the first. With matches at 1, 4 and 6, a selection on 4 goes to 6 and one on 6 goes
    // to 1.
    if (matches.size() > 1) {
        int next = matches.front();
        for (int i : matches)
            if (i > m_nSelected) {
                next = i;
                break;
            }
        if (m_nSelected < 0)
            next = matches.front();
        Select(next);
        if (IsSubMenu(next))
            OpenChild(next, -1);
        return TRUE;
    }
    const int only = matches.front();
    // A single match acts at once: a sub-menu opens with its first item selected, a command is
    // carried out.
    if (IsSubMenu(only)) {
        Select(only);
        OpenChild(only, 0);
        return TRUE;
    }
    // This drop-down goes with the menus: nothing of it is touched after.
    m_pBar->ChooseCommand(GetItemId(only));
    return TRUE;
}

BOOL CMenuWnd::HandleKey(UINT vk) {
    // Mnemonics go before the fixed keys. FALSE from this method means that neither used the key.
    if (HandleMnemonic(vk))
        return TRUE;
    const int count = GetItemCount();
    switch (vk) {
    case VK_RETURN:
        if (m_nSelected >= 0)
            m_pBar->CarryOut(this, m_nSelected);
        return TRUE;
    case VK_ESCAPE:
        if (m_pParent)
            m_pParent->CloseChild(); // ends this object
        else
            m_pBar->OnDropDownEscape();
        return TRUE;
    case VK_LEFT:
        if (m_pParent)
            m_pParent->CloseChild();
        else
            m_pBar->SendMessage(WM_MENUBAR_NEIGHBOUR, 1);
        return TRUE;
    // Right opens a selected sub-menu at its first item. Otherwise the outermost drop-down moves
    // on to the next top-level menu, and a deeper one selects its own first item.
    case VK_RIGHT:
        if (IsSubMenu(m_nSelected))
            OpenChild(m_nSelected, 0);
        else if (!m_pParent)
            m_pBar->SendMessage(WM_MENUBAR_NEIGHBOUR, 0);
        else if (count > 0)
            Select(0);
        return TRUE;
    case VK_UP: {
        if (count == 0)
            return TRUE;
        // Up wraps from the first item to the last and passes over separators. With a separator at
        // 1 of three items, it goes from 2 to 0 and from 0 to 2. Disabled items are not passed
        // over.
        int i = m_nSelected < 0 ? count - 1 : m_nSelected - 1;
        if (i < 0)
            i = count - 1;
        while (i >= 0 && IsSeparator(i))
            --i;
        Select(i);
        return TRUE;
    }
    case VK_DOWN: {
        if (count == 0)
            return TRUE;
        // Down mirrors this: from 0 it passes the separator at 1 and reaches 2, and from 2 it
        // wraps to 0.
        int i = m_nSelected < 0 ? 0 : m_nSelected + 1;
        if (i >= count)
            i = 0;
        while (i < count - 1 && IsSeparator(i))
            ++i;
        Select(i);
        return TRUE;
    }
    default:
        return FALSE;
    }
}
