#pragma once
// CMenuBar: the page's menu (resource 4015) drawn as a bar of its own, for a
// page that lives inside another program's window and so has no menu bar
// of the window system. The top-level items wrap into rows when the bar is
// narrow; each opens a CMenuWnd drop-down. While a menu is open the bar
// holds the mouse capture and routes the mouse and the keys itself (the
// page's pre-translation hands it every key first, KeyboardHook).
//
// It stands where the class library's dialog bar will: a child of the page
// frame, given to the frame's rebar as band 0; its control id is the menu id.

#include <vector>

#include "framework/menubar/CMenuWnd.h"
#include "platform/afx/window/CWnd.h"

// To the bar: wParam non-zero opens the previous top-level menu, zero the
// next one, wrapping round.
constexpr UINT WM_MENUBAR_NEIGHBOUR = WM_USER + 5;

class CMenuBar : public CWnd {
    DECLARE_DYNAMIC(CMenuBar)

public:
    enum ItemState { kNormal = 0, kRaised = 1, kPressed = 2 };

    CMenuBar();
    ~CMenuBar() override;

    // A child of the page frame with the menu's id as its control id, as
    // wide as the frame; lays out its items.
    // CWnd's Create stays callable beside this one.
    using CWnd::Create;
    BOOL Create(CWnd* pParentFrame, UINT nIDTemplate, UINT nIDMenu);

    // How many rows the items take in width pixels.
    int GetRowCount(int width) const;
    // Lays the items out again in the bar's width.
    void LayoutItems();
    // What the page does on WM_SIZE: band of rebar gets the rows the items
    // need at width times (SM_CYMENU + 2) as its minimum child height (the
    // rebar then grows or shrinks and tells RBN_HEIGHTCHANGE), and the bar
    // lays itself out again and is repainted.
    void FitBand(HWND rebar, UINT band, int width);
    // The page's pre-translation calls this first with every key message;
    // TRUE: the bar took it.
    BOOL KeyboardHook(MSG* pMsg);
    // The menu font again (WM_SETTINGCHANGE), laid out and repainted.
    void UpdateFont();
    // Colours changed: repainted.
    void UpdateColors();

    // ---- what the drop-downs call ----------------------------------------------
    CWnd* GetFrame() const { return m_pFrame; }
    CFont* GetMenuFont() { return &m_font; }
    UINT GetMenuId() const { return m_nMenuId; }
    // Closes every drop-down, puts the bar item back to normal and releases
    // the capture.
    void CloseMenus();
    // Carries out the item of a drop-down (mouse, Enter): a command item
    // whose update handler does not disable it closes the menus and posts
    // its command to the bar's parent.
    void CarryOut(CMenuWnd* dropDown, int index);
    // A mnemonic's command: the menus are closed first, then the command is
    // carried out unless its update handler disables it.
    void ChooseCommand(UINT id);
    // The status line's prompt of the command (0: none).
    void ShowPrompt(UINT id);
    // A drop-down of the bar was closed by Esc.
    void OnDropDownEscape();

    // ---- state ------------------------------------------------------------------
    int GetItemCount() const { return static_cast<int>(m_rcItems.size()); }
    CRect GetItemRect(int index) const { return m_rcItems[static_cast<std::size_t>(index)]; }
    const CString& GetItemText(int index) const { return m_strItems[static_cast<std::size_t>(index)]; }
    int GetHotItem() const { return m_nHot; }
    int GetHotState() const { return m_nHotState; }
    BOOL InMenuMode() const { return m_bMenuMode; }
    BOOL IsMenuOpen() const { return m_wndDropDown.IsOpen(); }
    // The drop-down of the bar, or null when no menu is open.
    CMenuWnd* GetDropDown() { return IsMenuOpen() ? &m_wndDropDown : nullptr; }

    // Opens the drop-down of a top-level item, pressed, with initialSelection
    // selected (-1 none).
    void OpenDropDown(int index, int initialSelection);

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnSettingChange(UINT uFlags, LPCSTR lpszSection);
    afx_msg LRESULT OnNeighbour(WPARAM wParam, LPARAM lParam);

private:
    void LoadItems();
    int HitTest(CPoint point) const;
    void DrawBarItem(CDC& dc, int index, int state);
    void SetHotState(int index, int state);
    void PassClickOn(CPoint screen);
    void TakeCapture();
    void GiveUpCapture();

    CFont m_font;
    std::vector<CString> m_strItems;
    std::vector<int> m_nWidths;
    std::vector<CRect> m_rcItems;
    int m_nHot = -1;
    int m_nHotState = kNormal;
    CMenuWnd m_wndDropDown;
    UINT m_nMenuId = 0;
    CPoint m_ptLast{-1, -1};
    BOOL m_bMenuMode = FALSE;

    CWnd* m_pFrame = nullptr;
    BOOL m_bReleasing = FALSE;
    BOOL m_bClosing = FALSE;
};
