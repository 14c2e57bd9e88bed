/*
 * Ties the module's lock count to the object: construction takes one lock, destruction returns it.
 */
#include "core/module/CPlaceholderPage.h"

IMPLEMENT_DYNCREATE(CPlaceholderPage, CCmdTarget)

BEGIN_INTERFACE_MAP(CPlaceholderPage, CCmdTarget)
INTERFACE_PART(CPlaceholderPage, IID_IUnknown, Unknown)
END_INTERFACE_MAP()

CPlaceholderPage::CPlaceholderPage() { AfxOleLockApp(); }

CPlaceholderPage::~CPlaceholderPage() { AfxOleUnlockApp(); }
