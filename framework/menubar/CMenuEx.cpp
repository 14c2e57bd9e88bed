/*
 * Draws menu items from text records of its own. AttachPopup gives each item that is not a
 * separator an ItemData and stores the record's address in the menu; MeasureItem and DrawItem get
 * that address back as itemData. The records live in m_items and have to stay there as long as the
 * menu does. Both steps split the text in the same way, so the widths measured suit what is drawn.
 */
#include "framework/menubar/CMenuEx.h"

#include <algorithm>

#include "framework/menubar/MenuMetrics.h"
#include "platform/afx/gdi/CDC.h"
#include "platform/afx/gdi/CPaintDC.h"
#include "platform/afx/gdi/ScopedSelection.h"
#include "platform/win32/Windows.h"

IMPLEMENT_DYNCREATE(CMenuEx, CMenu)

namespace {

// The label and the key text of an item text.
void split(const CString& text, CString& label, CString& key) {
    // The first tab divides the text: "Save\tCtrl+S" gives "Save" and "Ctrl+S". A further tab
    // would stay in the key text.
    const int tab = text.Find('\t');
    if (tab < 0) {
        label = text;
        key.Empty();
        return;
    }
    label = text.Left(tab);
    key = text.Mid(tab + 1);
}

CSize measure(CDC& dc, const CString& text) {
    if (text.IsEmpty())
        return CSize(0, 0);
    CRect r(0, 0, 0, 0);
    // DT_CALCRECT sizes the rectangle and draws nothing. The & before a mnemonic adds no width, as
    // DrawText takes it for a prefix.
    dc.DrawText(text, &r, DT_CALCRECT | DT_SINGLELINE);
    return r.Size();
}

} // namespace

CMenuEx::CMenuEx() { lyra::CreateMenuFont(m_font); }

CMenuEx::~CMenuEx() { Clear(); }

void CMenuEx::Clear() {
    // The menu goes first, because its items hold the addresses of the records freed next.
    DestroyMenu();
    m_items.clear();
}

BOOL CMenuEx::AttachPopup(HMENU popup) {
    Clear();
    if (!CreateMenu())
        return FALSE;
    // Once appended, popup is destroyed together with the holding menu. If appending fails it
    // still stands alone, so it is destroyed here.
    if (!AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), "")) {
        ::DestroyMenu(popup);
        return FALSE;
    }
    MakeOwnerDrawn(popup);
    return TRUE;
}

HMENU CMenuEx::Popup() const { return m_hMenu ? ::GetSubMenu(m_hMenu, 0) : nullptr; }

void CMenuEx::MakeOwnerDrawn(HMENU popup) {
    const int count = ::GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        char text[512] = {};
        MENUITEMINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        ::GetMenuItemInfo(popup, static_cast<UINT>(i), TRUE, &info);
        if (info.fType & MFT_SEPARATOR)
            continue;
        auto data = std::make_unique<ItemData>();
        data->text = text;
        MENUITEMINFO set{};
        set.cbSize = sizeof set;
        set.fMask = MIIM_FTYPE | MIIM_DATA;
        set.fType = info.fType | MFT_OWNERDRAW;
        // The address stays good when m_items grows, since only the unique_ptr moves and not the
        // record.
        set.dwItemData = reinterpret_cast<ULONG_PTR>(data.get());
        ::SetMenuItemInfo(popup, static_cast<UINT>(i), TRUE, &set);
        m_items.push_back(std::move(data));
    }
}

void CMenuEx::MeasureItem(LPMEASUREITEMSTRUCT mis) {
    const auto* data = reinterpret_cast<const ItemData*>(mis->itemData);
    CString label, key;
    if (data)
        split(data->text, label, key);
    {
        CClientDC dc(nullptr); // the screen's
        lyra::ScopedSelection font(dc, &m_font);
        // The maxima run over the items measured so far, so the width can grow from item to item
        // and the caller has to take the largest. With a widest label of 60 pixels and a widest
        // key text of 40, the result is 16 + 6 + 64 + 16 + 44 + 16 = 162.
        m_nWidestLabel = std::max(m_nWidestLabel, measure(dc, label).cx + 4);
        m_nWidestKey = std::max(m_nWidestKey, measure(dc, key).cx + 4);
    }
    // The label starts right of the image column, the key text ends 16
    // pixels from the right edge (room for a sub-menu's arrow), and a gap
    // keeps the widest label clear of the widest key.
    mis->itemWidth = static_cast<UINT>(m_sizeImage.cx + 6 + m_nWidestLabel + m_nGap + m_nWidestKey + 16);
    mis->itemHeight = static_cast<UINT>(std::max(::GetSystemMetrics(SM_CYMENU), m_sizeImage.cy + 4));
}

void CMenuEx::DrawItem(LPDRAWITEMSTRUCT dis) {
    CDC* dc = CDC::FromHandle(dis->hDC);
    const auto* data = reinterpret_cast<const ItemData*>(dis->itemData);
    const CRect item(dis->rcItem);
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    const bool checked = (dis->itemState & ODS_CHECKED) != 0;
    const bool grayed = (dis->itemState & ODS_GRAYED) != 0;
    const bool disabled = (dis->itemState & ODS_DISABLED) != 0;
    const bool hasImage = data && data->image >= 0 && m_hImageList;

    // The image box is centred vertically: in an item 20 pixels high, a 16-pixel box starts 2
    // pixels below the top.
    const CRect box(item.left + 2, item.top + (item.Height() - m_sizeImage.cy) / 2, item.left + 2 + m_sizeImage.cx,
                    item.top + (item.Height() - m_sizeImage.cy) / 2 + m_sizeImage.cy);

    dc->FillSolidRect(&item, ::GetSysColor(COLOR_MENU));
    if (selected) {
        CRect highlight = item;
        // Beside an image the highlight starts at 21 pixels, clear of the box's frame, which ends
        // at 19.
        if (hasImage)
            highlight.left = item.left + m_sizeImage.cx + 5;
        dc->FillSolidRect(&highlight, ::GetSysColor(COLOR_HIGHLIGHT));
    }
    if (checked) {
        CRect frame = box;
        frame.InflateRect(1, 1);
        dc->Draw3dRect(&frame, ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DHILIGHT));
        if (!hasImage) {
            CPen pen(PS_SOLID, 1, ::GetSysColor(COLOR_MENUTEXT));
            lyra::ScopedSelection keepPen(*dc, &pen);
            // Three strokes, each one pixel lower than the last, make a tick three pixels thick.
            for (int d = 0; d < 3; ++d) {
                dc->MoveTo(box.left + 4, box.top + 6 + d);
                dc->LineTo(box.left + 6, box.top + 8 + d);
                dc->LineTo(box.left + 12, box.top + 2 + d);
            }
        }
    } else if (selected && hasImage && !disabled) {
        CRect frame = box;
        frame.InflateRect(1, 1);
        dc->Draw3dRect(&frame, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
    }

    if (!data)
        return;
    CString label, key;
    split(data->text, label, key);
    // The later tests win: disabled goes before grayed, and grayed before selected. The disabled
    // colour serves only a selected item, since an unselected one is drawn embossed and returns
    // early.
    COLORREF colour = ::GetSysColor(COLOR_MENUTEXT);
    if (selected)
        colour = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    if (grayed)
        colour = ::GetSysColor(COLOR_GRAYTEXT);
    if (disabled)
        colour = ::GetSysColor(COLOR_INACTIVECAPTIONTEXT);

    CRect labelRect(item.left + m_sizeImage.cx + 6, item.top, item.right, item.bottom);
    CRect keyRect(item.left, item.top, item.right - 16, item.bottom);
    if (disabled && !selected) {
        // Embossed: the text's highlight one pixel down-right under its shadow.
        const int textHeight = dc->GetTextExtent(CString("Ag")).cy;
        // DrawState does not centre the text, so the top is worked out here. The height of "Ag"
        // stands for every text, which keeps label and key text on one line.
        const int top = item.top + (item.Height() - textHeight) / 2;
        const CSize labelSize = dc->GetTextExtent(label);
        dc->DrawState(CPoint(labelRect.left, top), labelSize, label, DSS_DISABLED, TRUE, 0, nullptr);
        if (!key.IsEmpty()) {
            const CSize keySize = dc->GetTextExtent(key);
            dc->DrawState(CPoint(keyRect.right - keySize.cx, top), keySize, key, DSS_DISABLED, TRUE, 0, nullptr);
        }
        return;
    }
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(colour);
    dc->DrawText(label, &labelRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (!key.IsEmpty())
        dc->DrawText(key, &keyRect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}
