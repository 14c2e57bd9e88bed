/*
 * Draws the top-level menu titles in a child window and runs the drop-down of the open one.
 * LoadItems measures the titles and LayoutItems wraps them into the rectangles that painting and
 * hit tests use. m_nHot and m_nHotState say which title is raised or pressed, and the mouse is
 * captured for a raised title or an open menu, so moves outside the bar arrive here too. Mouse
 * events over an open menu are routed to m_wndDropDown, keys come in through KeyboardHook, and a
 * chosen command is posted to the parent window.
 */
#include "framework/menubar/CMenuBar.h"

#include <string>

#include "framework/accel/CommandString.h"
#include "framework/menubar/CMenuCmdUI.h"
#include "framework/menubar/MenuMetrics.h"
#include "framework/menubar/MenuSounds.h"
#include "platform/afx/AfxModuleState.h"
#include "platform/afx/AfxPriv.h"
#include "platform/afx/MessageMap.h"
#include "platform/afx/gdi/CDC.h"
#include "platform/afx/gdi/CPaintDC.h"
#include "platform/afx/gdi/ScopedSelection.h"
#include "platform/afx/menu/CMenu.h"
#include "platform/win32/CommCtrl.h"
#include "platform/win32/Windows.h"

IMPLEMENT_DYNAMIC(CMenuBar, CWnd)

BEGIN_MESSAGE_MAP(CMenuBar, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
ON_WM_KILLFOCUS()
ON_WM_SETTINGCHANGE()
ON_MESSAGE(WM_MENUBAR_NEIGHBOUR, OnNeighbour)
END_MESSAGE_MAP()

namespace {

int rowHeight() { return ::GetSystemMetrics(SM_CYMENU) + 2; }

} // namespace

CMenuBar::CMenuBar() { lyra::CreateMenuFont(m_font); }

CMenuBar::~CMenuBar() { m_wndDropDown.Close(); }

BOOL CMenuBar::Create(CWnd* pParentFrame, UINT, UINT nIDMenu) {
    m_pFrame = pParentFrame;
    m_nMenuId = nIDMenu;
    CRect frame(0, 0, 0, 0);
    if (pParentFrame)
        pParentFrame->GetClientRect(&frame);
    // The titles are measured before the window exists because the row count sets its height; the
    // rectangles wait until after creation because they need the window's width.
    LoadItems();
    const int rows = GetRowCount(frame.Width());
    if (!CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr), "",
                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, frame.Width(), rows * rowHeight(),
                  pParentFrame ? pParentFrame->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nIDMenu))))
        return FALSE;
    LayoutItems();
    return TRUE;
}

void CMenuBar::LoadItems() {
    // Cleared first, so a menu that fails to load leaves an empty bar, not old titles.
    m_strItems.clear();
    m_nWidths.clear();
    CMenu menu;
    if (!menu.LoadMenu(m_nMenuId))
        return;
    CClientDC dc(nullptr); // the screen's
    // Measured in the font DrawBarItem uses, or the titles would not fit their rectangles.
    lyra::ScopedSelection font(dc, &m_font);
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        CRect r(0, 0, 0, 0);
        dc.DrawText(text, &r, DT_CALCRECT | DT_SINGLELINE);
        m_strItems.push_back(text);
        // Titles are drawn centred, so the 16 extra pixels leave 8 on each side: a text 30 wide
        // gets an item 46 wide.
        m_nWidths.push_back(r.Width() + 16);
    }
}

int CMenuBar::GetRowCount(int width) const {
    int rows = 1;
    int sum = 0;
    for (int w : m_nWidths) {
        // An exact fit wraps too. Widths 50, 60 and 40 in 110 give two rows: 50 + 60 reaches 110
        // and starts the second, where 60 + 40 still fits. LayoutItems must keep the same test, or
        // the window's height and the rectangles disagree.
        if (sum + w >= width) {
            ++rows;
            sum = 0;
        }
        sum += w;
    }
    return rows;
}

void CMenuBar::LayoutItems() {
    // Reloading here makes a changed font show in the widths; without a window the width stays 0
    // and each title starts a new row.
    LoadItems();
    CRect window(0, 0, 0, 0);
    if (m_hWnd)
        GetWindowRect(&window);
    const int width = window.Width();
    const int h = rowHeight();
    m_rcItems.clear();
    int x = 0, y = 0, sum = 0;
    for (int w : m_nWidths) {
        if (sum + w >= width) {
            y += h;
            x = 0;
            sum = 0;
        }
        m_rcItems.emplace_back(x, y, x + w, y + h);
        x += w;
        sum += w;
    }
}

void CMenuBar::FitBand(HWND rebar, UINT band, int width) {
    REBARBANDINFO info{};
    info.cbSize = sizeof info;
    info.fMask = RBBIM_CHILDSIZE;
    info.cxMinChild = 0;
    // The minimum height follows from the width given: two rows of 22 pixels ask for 44. The
    // rectangles are laid out afterwards, from the width the window then has.
    info.cyMinChild = static_cast<UINT>(GetRowCount(width) * rowHeight());
    ::SendMessage(rebar, RB_SETBANDINFO, band, reinterpret_cast<LPARAM>(&info));
    LayoutItems();
    Invalidate();
}

void CMenuBar::UpdateFont() {
    lyra::CreateMenuFont(m_font);
    LayoutItems();
    Invalidate();
}

// Colours are read from the system at each painting, so a repaint is enough.
void CMenuBar::UpdateColors() { Invalidate(); }

int CMenuBar::HitTest(CPoint point) const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_rcItems[static_cast<std::size_t>(i)].PtInRect(point))
            return i;
    return -1;
}

// ---- painting ---------------------------------------------------------------------

void CMenuBar::DrawBarItem(CDC& dc, int index, int state) {
    CRect r = GetItemRect(index);
    dc.FillSolidRect(&r, ::GetSysColor(COLOR_3DFACE));
    switch (state) {
    case kRaised:
        dc.Draw3dRect(&r, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
        break;
    case kPressed:
        dc.Draw3dRect(&r, ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DHILIGHT));
        // Shifted after the edge is drawn, so only the text moves and the title looks pushed in.
        r.OffsetRect(2, 2);
        break;
    default:
        dc.Draw3dRect(&r, ::GetSysColor(COLOR_3DFACE), ::GetSysColor(COLOR_3DFACE));
        break;
    }
    lyra::ScopedSelection font(dc, &m_font);
    const int mode = dc.SetBkMode(TRANSPARENT);
    const COLORREF colour = dc.SetTextColor(::GetSysColor(COLOR_MENUTEXT));
    dc.DrawText(GetItemText(index), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SetTextColor(colour);
    dc.SetBkMode(mode);
}

// Reports the background as erased; OnPaint fills it, which avoids a flicker in between.
BOOL CMenuBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CMenuBar::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_3DFACE));
    for (int i = 0; i < GetItemCount(); ++i)
        DrawBarItem(dc, i, i == m_nHot ? m_nHotState : kNormal);
}

void CMenuBar::SetHotState(int index, int state) {
    // Titles are drawn at once instead of being invalidated. The previous one returns to normal
    // first, and an index of -1 leaves none hot.
    if (m_nHot >= 0 && m_nHot != index && m_hWnd && m_nHot < GetItemCount()) {
        CDC* dc = GetDC();
        DrawBarItem(*dc, m_nHot, kNormal);
        ReleaseDC(dc);
    }
    m_nHot = index;
    m_nHotState = state;
    if (index >= 0 && index < GetItemCount() && m_hWnd) {
        CDC* dc = GetDC();
        DrawBarItem(*dc, index, state);
        ReleaseDC(dc);
    }
}

// ---- capture ------------------------------------------------------------------------

void CMenuBar::TakeCapture() {
    if (CWnd::GetCapture() != this)
        SetCapture();
}

void CMenuBar::GiveUpCapture() {
    if (CWnd::GetCapture() != this)
        return;
    // ReleaseCapture sends WM_CAPTURECHANGED before it returns; the flag keeps OnCaptureChanged
    // from taking this for a loss to another window.
    m_bReleasing = TRUE;
    ::ReleaseCapture();
    m_bReleasing = FALSE;
}

void CMenuBar::OnCaptureChanged(CWnd* pWnd) {
    if (m_bReleasing || (pWnd && pWnd->m_hWnd == m_hWnd))
        return;
    // Another window took the mouse: the menus go.
    if (IsMenuOpen())
        CloseMenus();
    else if (m_nHotState != kNormal)
        SetHotState(-1, kNormal);
}

void CMenuBar::OnKillFocus(CWnd* pNewWnd) {
    CWnd::OnKillFocus(pNewWnd);
    if (IsMenuOpen())
        CloseMenus();
}

// ---- opening and closing ----------------------------------------------------------------

void CMenuBar::OpenDropDown(int index, int initialSelection) {
    if (index < 0 || index >= GetItemCount())
        return;
    m_wndDropDown.Close();
    SetHotState(index, kPressed);
    CMenu menu;
    if (!menu.LoadMenu(m_nMenuId))
        return;
    CRect anchor = GetItemRect(index);
    ClientToScreen(&anchor);
    // The mouse is captured only if the drop-down really opened.
    if (m_wndDropDown.Open(this, nullptr, ::GetSubMenu(menu.m_hMenu, index), anchor, initialSelection,
                           static_cast<UINT>(index)))
        TakeCapture();
}

void CMenuBar::CloseMenus() {
    // A nested call returns at once, for instance if closing the drop-down moves the focus and
    // OnKillFocus calls this again.
    if (m_bClosing)
        return;
    m_bClosing = TRUE;
    m_wndDropDown.Close();
    SetHotState(-1, kNormal);
    GiveUpCapture();
    m_bClosing = FALSE;
}

void CMenuBar::OnDropDownEscape() { CloseMenus(); }

LRESULT CMenuBar::OnNeighbour(WPARAM wParam, LPARAM) {
    const int count = GetItemCount();
    if (count == 0)
        return 0;
    const int old = m_nHot;
    SetHotState(old, kNormal);
    int next = 0;
    // Wraps at both ends: with five titles, back from 0 gives (0 + 5 - 1) % 5 = 4, and forward
    // from 4 gives 0. With no hot title it starts at the first.
    if (old >= 0)
        next = wParam ? (old + count - 1) % count : (old + 1) % count;
    // The initial selection is 0 here and for mnemonics, while the mouse paths pass -1.
    OpenDropDown(next, 0);
    return 0;
}

// ---- commands and prompts ------------------------------------------------------------

void CMenuBar::CarryOut(CMenuWnd* dropDown, int index) {
    const UINT id = dropDown->GetItemId(index);
    if (id == 0 || id == 0xFFFFFFFF)
        return;
    // A disabled command returns before anything is closed, so the menu stays open.
    if (m_pFrame && !lyra::IsCommandEnabled(m_pFrame, id))
        return;
    // Posted, so the drop-down is not destroyed while one of its own handlers may be running. The
    // close is queued ahead of the command.
    if (m_wndDropDown.m_hWnd)
        m_wndDropDown.PostMessage(WM_CLOSE);
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    SetHotState(m_nHot, kNormal);
    lyra::PlayMenuSound(lyra::kMenuCommandSound);
}

void CMenuBar::ChooseCommand(UINT id) {
    // Unlike CarryOut, this closes the menus before the checks, so a disabled command dismisses
    // them too.
    CloseMenus();
    if (id == 0 || id == 0xFFFFFFFF)
        return;
    if (m_pFrame && !lyra::IsCommandEnabled(m_pFrame, id))
        return;
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    lyra::PlayMenuSound(lyra::kMenuCommandSound);
}

void CMenuBar::ShowPrompt(UINT id) {
    if (!m_pFrame)
        return;
    std::string prompt;
    if (id != 0)
        if (auto text = lyra::CommandString::Load(AfxGetResourceHandle(), id))
            prompt = text->Prompt();
    // Sent, not posted, because the text lives only until this method returns. An id of 0 or a
    // missing string sends an empty prompt.
    m_pFrame->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(prompt.c_str()));
}

// ---- the mouse ----------------------------------------------------------------------------

void CMenuBar::OnMouseMove(UINT, CPoint point) {
    CPoint screen = point;
    ClientToScreen(&screen);
    if (IsMenuOpen() && m_wndDropDown.FindAt(screen)) {
        m_wndDropDown.RouteMouse(WM_MOUSEMOVE, screen);
        return;
    }
    // Windows can send a move without the mouse having moved, as when a window opens or closes
    // under it; such a move must not change the hot title.
    if (point == m_ptLast)
        return;
    m_ptLast = point;
    CRect client;
    GetClientRect(&client);
    const int item = client.PtInRect(point) ? HitTest(point) : -1;
    if (item < 0) {
        // Only a raised title is dropped when the mouse leaves; a pressed one stays, as its menu
        // is open.
        if (m_nHotState == kRaised) {
            SetHotState(-1, kNormal);
            GiveUpCapture();
        }
        return;
    }
    if (item == m_nHot)
        return;
    // While one menu is open, moving onto another title switches to that menu without a click.
    if (m_nHotState == kPressed) {
        OpenDropDown(item, -1);
        return;
    }
    // Without the capture the bar would not hear that the mouse has left, and the title would stay
    // raised.
    TakeCapture();
    SetHotState(item, kRaised);
}

void CMenuBar::PassClickOn(CPoint screen) {
    HWND target = ::WindowFromPoint(screen);
    if (!target)
        return;
    // The hit test decides which kind of press the target gets, and the cursor message goes ahead
    // of the press, as with a real click.
    const LRESULT hit = ::SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    ::SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                  MAKELPARAM(static_cast<WORD>(hit), WM_LBUTTONDOWN));
    // Sent, not posted: the release of this click is already queued, and a
    // press handled after its release would leave the target waiting for a
    // release that never comes (a button pressed for good, a drag that
    // follows the mouse with no button down).
    if (hit == HTCLIENT) {
        // Client presses carry client coordinates, non-client ones screen coordinates.
        POINT client = screen;
        ::ScreenToClient(target, &client);
        ::SendMessage(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    } else {
        ::SendMessage(target, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
    }
}

void CMenuBar::OnLButtonDown(UINT, CPoint point) {
    if (m_pFrame)
        m_pFrame->SetFocus();
    CPoint screen = point;
    ClientToScreen(&screen);
    if (IsMenuOpen() && m_wndDropDown.FindAt(screen)) {
        m_wndDropDown.RouteMouse(WM_LBUTTONDOWN, screen);
        return;
    }
    CRect client;
    GetClientRect(&client);
    if (CWnd::GetCapture() == this && !client.PtInRect(point)) {
        // Somewhere else: the menus close and the click goes on there.
        CloseMenus();
        // Runs after the menus have closed, so that WindowFromPoint looks for the window beneath
        // them.
        PassClickOn(screen);
        return;
    }
    const int item = HitTest(point);
    if (item >= 0)
        OpenDropDown(item, -1);
    else
        CloseMenus();
}

void CMenuBar::OnLButtonUp(UINT, CPoint point) {
    CPoint screen = point;
    ClientToScreen(&screen);
    // A release elsewhere is ignored, so letting go over the title that was just pressed leaves
    // its menu open.
    if (IsMenuOpen() && m_wndDropDown.FindAt(screen))
        m_wndDropDown.RouteMouse(WM_LBUTTONUP, screen);
}

void CMenuBar::OnSettingChange(UINT, LPCSTR) { UpdateFont(); }

// ---- the keyboard ---------------------------------------------------------------------------

BOOL CMenuBar::KeyboardHook(MSG* pMsg) {
    const UINT vk = static_cast<UINT>(pMsg->wParam);
    // With a menu open, Alt alone closes it, other keys pressed with Alt are tried as mnemonics,
    // and plain keys go to the deepest open submenu. TRUE means the key was used up.
    if (IsMenuOpen()) {
        if (pMsg->message == WM_SYSKEYDOWN) {
            if (vk == VK_MENU) {
                CloseMenus();
                return TRUE;
            }
            return m_wndDropDown.HandleMnemonic(vk);
        }
        if (pMsg->message == WM_KEYDOWN)
            return m_wndDropDown.Deepest()->HandleKey(vk);
        return FALSE;
    }
    if (pMsg->message == WM_SYSKEYDOWN && vk == VK_MENU) {
        // Remembers a press of Alt, so that the next plain key is taken as a title's letter even
        // after Alt is let go.
        m_bMenuMode = TRUE;
        return TRUE;
    }
    if (pMsg->message == WM_SYSKEYUP && vk == VK_TAB) {
        m_bMenuMode = FALSE; // Alt+Tab
        return FALSE;
    }
    if (pMsg->message == WM_SYSCHAR || (pMsg->message == WM_KEYDOWN && m_bMenuMode)) {
        // Cleared before the search, so one Alt press gives one key a chance, whether or not it
        // matches.
        m_bMenuMode = FALSE;
        // wParam is a character in WM_SYSCHAR but a virtual key in WM_KEYDOWN, so the letter comes
        // from the scan code in lParam, which both carry.
        char name[64] = {};
        ::GetKeyNameText(static_cast<LONG>(pMsg->lParam), name, sizeof name);
        const unsigned key = lyra::FoldMnemonic(lyra::SingleCharacter(name));
        if (key == 0)
            return FALSE;
        for (int i = 0; i < GetItemCount(); ++i) {
            // Both sides are folded before comparing, and the first title that matches opens.
            if (lyra::FoldMnemonic(lyra::MnemonicOf(GetItemText(i))) == key) {
                OpenDropDown(i, 0);
                return TRUE;
            }
        }
    }
    return FALSE;
}
