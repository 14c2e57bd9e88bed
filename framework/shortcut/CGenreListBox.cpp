/*
 * Measures each added string in the control's own font, so the scroll range fits what is drawn.
 */
#include "framework/shortcut/CGenreListBox.h"

#include "platform/afx/gdi/CPaintDC.h"

IMPLEMENT_DYNAMIC(CGenreListBox, CListBox)

int CGenreListBox::AddString(LPCSTR lpszItem) {
    const int index = CListBox::AddString(lpszItem);
    if (index < 0)
        return index;
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const CSize size = dc.GetTextExtent(CString(lpszItem) + " ");
    if (old)
        dc.SelectObject(old);
    // The extent only grows, so a shorter string added later can't cut off a longer one.
    if (size.cx > GetHorizontalExtent())
        SetHorizontalExtent(size.cx);
    return index;
}
