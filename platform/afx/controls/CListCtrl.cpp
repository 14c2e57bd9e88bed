/*
 * Works a list view control through LVM_ messages, filling the small structures that many of them
 * need. The simple overloads build an LVCOLUMN or LVITEM, zero it, mark the fields in use and pass
 * it on to the overload or message that takes the structure. Rows, columns and states live in the
 * control, and the structures last only for one call. Create must come before the rest.
 */
#include "platform/afx/controls/CListCtrl.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

// Accepts pointers to const as well, and the const is lost in the message parameter; whether the
// control reads or writes the structure depends on the message.
template <class T>
LPARAM record(T* p) {
    return reinterpret_cast<LPARAM>(p);
}

} // namespace

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_LISTVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol), record(pColumn)));
}
// For nWidth and nSubItem, -1 means not given: the field's mask bit stays off and the control
// ignores it. A width of 80 with nSubItem -1 sends text, format and width only.
int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.fmt = nFormat;
    // The same structure serves for reading columns back, so its text pointer isn't const;
    // inserting only reads the text.
    column.pszText = const_cast<LPSTR>(lpszColumnHeading);
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}
BOOL CListCtrl::DeleteColumn(int nCol) {
    return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol)));
}
int CListCtrl::GetColumnWidth(int nCol) const {
    return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol)));
}
BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), cx));
}

int CListCtrl::GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
int CListCtrl::InsertItem(const LVITEM* pItem) {
    return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, record(pItem)));
}
// Sets the text of the row's first column; the other columns are filled afterwards with
// SetItemText.
int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem) {
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    return InsertItem(&item);
}
BOOL CListCtrl::DeleteItem(int nItem) {
    return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(nItem)));
}
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
BOOL CListCtrl::GetItem(LVITEM* pItem) const { return static_cast<BOOL>(SendMessage(LVM_GETITEM, 0, record(pItem))); }
BOOL CListCtrl::SetItem(const LVITEM* pItem) { return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, record(pItem))); }
// The row goes in the message parameter and the column in iSubItem, so neither iItem nor mask is
// needed.
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText) {
    LVITEM item{};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), record(&item)));
}
CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    // The control answers the length it copied; grow until the text fits.
    for (int size = 256;; size *= 4) {
        CString text;
        LVITEM item{};
        item.iSubItem = nSubItem;
        item.pszText = text.GetBuffer(size);
        // One more than size makes room for the terminator, which GetBuffer allows beyond the
        // length asked for.
        item.cchTextMax = size + 1;
        const auto length = static_cast<int>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), record(&item)));
        text.ReleaseBuffer();
        // A length equal to size may mean the text was cut, so a text of exactly 256 characters
        // takes a second round with 1024.
        if (length < size || size >= (1 << 20))
            return text;
    }
}
// The result of GetItem isn't passed on. As the structure starts zeroed, a request that fills
// nothing gives 0, the same as an item whose data is 0.
DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    GetItem(&item);
    return static_cast<DWORD_PTR>(item.lParam);
}
BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&item);
}
UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), nMask));
}
// Only bits in nMask change. With the selected and focused bits in nMask and just the selected one
// in nState, the item is selected and loses the focus.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEM item{};
    item.state = nState;
    item.stateMask = nMask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), record(&item)));
}
// The search starts after nItem, so -1 includes the first row. Feeding each answer back in walks
// through the matches until -1.
int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), nFlags));
}
UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
int CListCtrl::GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) {
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK));
}
BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    // The left field carries the wanted part of the item in to the control, which then overwrites
    // it with the answer; lpRect must therefore not be null.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), record(lpRect)));
}
// Answers -1 when no item is at the client point; the flags then still say where the point lies.
// pFlags may be null.
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    LVHITTESTINFO info{};
    info.pt = pt;
    const auto item = static_cast<int>(SendMessage(LVM_HITTEST, 0, record(&info)));
    if (pFlags)
        *pFlags = info.flags;
    return item;
}
int CListCtrl::GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
// The zero mask makes the control replace the whole extended style, so bits absent from dwNewStyle
// are switched off. To add one, combine it with GetExtendedStyle first. The previous style is the
// answer.
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
}
