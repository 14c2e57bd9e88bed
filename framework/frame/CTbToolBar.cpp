#include "framework/frame/CTbToolBar.h"

#include <memory>

#include "framework/frame/CTbDockContext.h"

IMPLEMENT_DYNAMIC(CTbToolBar, CToolBar)

CTbToolBar::CTbToolBar(BOOL caption) : m_bCaption(caption) {}

void CTbToolBar::EnableDocking(DWORD dwDockStyle) {
    // The bar owns its dock context and deletes it with itself.
    if (m_pDockContext == nullptr)
        m_pDockContext = std::make_unique<CTbDockContext>(this, m_bCaption).release();
    CToolBar::EnableDocking(dwDockStyle);
}
