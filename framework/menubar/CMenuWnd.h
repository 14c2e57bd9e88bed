#pragma once
// CMenuWnd: one open drop-down of the menu bar. An unactivated pop-up owned
// by the bar that shows an owner-drawn copy of a popup of the page's menu,
// made afresh at each opening and offered to the page frame as
// WM_INITMENUPOPUP first. The bar holds the mouse capture and passes on the
// moves, clicks and keys that concern the drop-down; a sub-menu opens as a
// child drop-down owned by this one.

#include <memory>
#include <vector>

#include "framework/menubar/CMenuEx.h"
#include "platform/afx/window/CWnd.h"

class CMenuBar;

class CMenuWnd : public CWnd {
    DECLARE_DYNAMIC(CMenuWnd)

public:
    CMenuWnd();
    ~CMenuWnd() override;

    // Opens a copy of source (which stays the caller's) next to anchor
    // (screen coordinates: the bar item, or the parent's item for a child),
    // with initialSelection selected (-1 none; beyond the items: none).
    // index is the popup's position for WM_INITMENUPOPUP.
    BOOL Open(CMenuBar* bar, CMenuWnd* parent, HMENU source, const CRect& anchor, int initialSelection, UINT index);
    // Closes the child first, then this window.
    void Close();
    BOOL IsOpen() const { return m_hWnd != nullptr; }

    // The key handling of the deepest drop-down: a mnemonic first, then
    // Enter, Esc and the arrows. Answers whether the key was taken; the
    // drop-down may be gone afterwards.
    BOOL HandleKey(UINT vk);
    // A mnemonic by virtual-key code; answers whether one matched.
    BOOL HandleMnemonic(UINT vk);

    // The drop-down of this chain whose window holds the screen point, or null.
    CMenuWnd* FindAt(CPoint screen);
    CMenuWnd* Deepest();
    CMenuWnd* GetChild() const { return m_pChild.get(); }
    CMenuWnd* GetParentMenu() const { return m_pParent; }
    // Passes a mouse message at a screen point to the drop-down of the chain
    // that holds it (in its client coordinates).
    void RouteMouse(UINT message, CPoint screen);

    int GetSelection() const { return m_nSelected; }
    int GetItemCount() const { return static_cast<int>(m_rcItems.size()); }
    CRect GetItemRect(int index) const { return m_rcItems[static_cast<std::size_t>(index)]; }
    HMENU GetPopup() const { return m_menu.Popup(); }
    UINT GetItemId(int index) const;
    // Whether the drop-down draws the item disabled (no handler, or its
    // update handler disables it, or the menu greys it).
    BOOL IsItemDrawnDisabled(int index) const;

    void CloseChild();
    void OpenChild(int index, int initialSelection);

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClose();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

private:
    struct Mnemonic {
        WORD has = 0;
        WORD character = 0;
        WORD command = 0;
    };

    int HitTest(CPoint point) const;
    bool IsSeparator(int index) const;
    bool IsSubMenu(int index) const;
    UINT ItemState(int index) const;
    void Select(int index);
    void DrawMenuItem(CDC& dc, int index);
    void RedrawItem(int index);
    CWnd* Frame() const;

    CFont m_font;
    CMenuEx m_menu;
    int m_nPopup = 0;
    int m_nSelected = -1;
    UINT_PTR m_nTimer = 0;
    UINT m_nMenuId = 0;
    std::unique_ptr<CMenuWnd> m_pChild;
    CMenuWnd* m_pParent = nullptr;
    CMenuBar* m_pBar = nullptr;
    std::vector<CRect> m_rcItems;
    std::vector<Mnemonic> m_mnemonics;
    BOOL m_bIgnoreMove = FALSE;
};
