/*
 * Paints the whole client area in the system's 3-D face colour, read afresh at each draw.
 */
#include "core/page/CBlankView.h"

#include "platform/afx/gdi/CDC.h"
#include "platform/win32/Windows.h"

IMPLEMENT_DYNCREATE(CBlankView, CView)

void CBlankView::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_3DFACE));
}
