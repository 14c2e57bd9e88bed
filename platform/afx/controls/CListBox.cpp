/*
 * Forwards list box operations as messages and takes the owner-drawing requests that come back.
 * Going out, each method packs its arguments and casts the control's answer; the items, selection
 * and scroll position are kept by the control. Coming in, OnChildNotify receives the drawing and
 * measuring messages passed on by the parent and hands them to the virtual DrawItem and
 * MeasureItem. A window must exist before the forwarding methods are used.
 */
#include "platform/afx/controls/CListBox.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {

// Only the address goes into the message, so the string has to outlive the call.
LPARAM text(LPCSTR s) { return reinterpret_cast<LPARAM>(s); }

} // namespace

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListBox::GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
int CListBox::AddString(LPCSTR lpszItem) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, text(lpszItem))); }
int CListBox::InsertString(int nIndex, LPCSTR lpszItem) {
    return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), text(lpszItem)));
}
int CListBox::DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(LB_DELETESTRING, nIndex)); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
int CListBox::GetText(int nIndex, LPSTR lpszBuffer) const {
    return static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}
// Needs two messages, one for the length and one for the text, so the buffer is as large as the
// item asks for.
void CListBox::GetText(int nIndex, CString& rString) const {
    const int length = GetTextLen(nIndex);
    // LB_ERR must not reach GetBuffer as a size. A bad index ends with an empty string, so callers
    // who must tell it from an empty item should ask GetTextLen.
    if (length < 0) {
        rString.Empty();
        return;
    }
    GetText(nIndex, rString.GetBuffer(length));
    // Sets the string's length from the terminator that the control wrote.
    rString.ReleaseBuffer();
}
int CListBox::GetTextLen(int nIndex) const {
    return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex)));
}
// LB_ERR turns into a value with all bits set, the same as stored data of -1; check the index
// first if that value is in use.
DWORD_PTR CListBox::GetItemData(int nIndex) const {
    return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}
int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}
void* CListBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
// The list box stores the bare pointer. What it points to stays the caller's to free, also when
// the item is deleted.
int CListBox::SetItemDataPtr(int nIndex, void* pData) {
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}
// Starts after the given item and goes on from the top when it reaches the end, so a match may
// have a lower index than nStartAfter; -1 searches from the first item.
int CListBox::FindString(int nStartAfter, LPCSTR lpszItem) const {
    return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), text(lpszItem)));
}
int CListBox::FindStringExact(int nIndexStart, LPCSTR lpszFind) const {
    return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), text(lpszFind)));
}
int CListBox::SelectString(int nStartAfter, LPCSTR lpszItem) {
    return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), text(lpszItem)));
}

// Meant for single selection; a multiple-selection list box is asked through GetSel and
// GetSelCount.
int CListBox::GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
int CListBox::SetCurSel(int nSelect) {
    return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSelect)));
}
int CListBox::GetSel(int nIndex) const { return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(nIndex))); }
// This message takes its parameters the other way round from its neighbours: the flag goes first
// and the index second. An index of -1 keeps its sign and applies the flag to all items.
int CListBox::SetSel(int nIndex, BOOL bSelect) {
    return static_cast<int>(SendMessage(LB_SETSEL, static_cast<WPARAM>(bSelect), nIndex));
}
int CListBox::GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT)); }
int CListBox::GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
int CListBox::SetTopIndex(int nIndex) {
    return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex)));
}
int CListBox::GetCaretIndex() const { return static_cast<int>(SendMessage(LB_GETCARETINDEX)); }
int CListBox::SetCaretIndex(int nIndex, BOOL bScroll) {
    return static_cast<int>(SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(nIndex), bScroll));
}
int CListBox::GetHorizontalExtent() const { return static_cast<int>(SendMessage(LB_GETHORIZONTALEXTENT)); }
void CListBox::SetHorizontalExtent(int cxExtent) { SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(cxExtent)); }
int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const {
    return static_cast<int>(SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
}
int CListBox::GetItemHeight(int nIndex) const {
    return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)));
}
int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
    return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), cyItemHeight));
}
// The point is in client coordinates and each half is cut to 16 bits, with negative values kept as
// their low word.
UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
    const auto answer = static_cast<DWORD>(
        SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y))));
    // The answer holds the index in the low word and the outside flag in the high word: 0x00010007
    // means item 7 is nearest but the point lies outside it. Indexes above 65535 don't fit in this
    // form.
    bOutside = HIWORD(answer) != 0;
    return LOWORD(answer);
}

// Empty bodies let a list box without owner drawing leave both out; a derived class overrides them
// to paint and size its items.
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

// Returns TRUE once the message is dealt with, which tells the caller to stop there.
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM && message != WM_MEASUREITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    // The base gets the first chance even at the two owner-drawing messages; if it handles one,
    // the virtual methods aren't called.
    if (CWnd::OnChildNotify(message, wParam, lParam, pResult))
        return TRUE;
    // For these messages lParam carries the address of the matching structure, so the message
    // number decides which cast is right. pResult is left unwritten on this path.
    if (message == WM_DRAWITEM)
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    else
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    return TRUE;
}
