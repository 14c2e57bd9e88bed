#include "chord/page/CStrumlinePropertyPage.h"

#include "chord/resources/StrumlineResources.h"
#include "chord/window/CVgtVw.h"
#include "framework/help/HtmlHelp.h"

namespace strumline {

IMPLEMENT_DYNCREATE(CStrumlinePropertyPage, CPlugPropPage)

// clang-format off
BEGIN_MESSAGE_MAP(CStrumlinePropertyPage, CPlugPropPage)
    ON_WM_CREATE()
END_MESSAGE_MAP()
// clang-format on

namespace {
const PagePlugin kPlugin = {kShortcutKeyFile, StrumlineCommandSource};
} // namespace

CStrumlinePropertyPage::CStrumlinePropertyPage() : CPlugPropPage(kPlugin) {}

const CRuntimeClass* CStrumlinePropertyPage::GetViewClass() { return RUNTIME_CLASS(CVgtVw); }

HRESULT CStrumlinePropertyPage::OnSetObjects(ULONG count, IUnknown** objects) {
    CPersistDoc* doc = nullptr;
    const HRESULT hr = FindDocument(count, objects, IID_IPluginDocAccessChord, &doc);
    if (SUCCEEDED(hr))
        m_pDocument = static_cast<CStrumlineDoc*>(doc);
    return hr;
}

HRESULT CStrumlinePropertyPage::OnGetPageInfo(PROPPAGEINFO* info) { return FillPageInfo(info, kPageSize); }

BOOL CStrumlinePropertyPage::CreatePage(HWND hWndParent, const RECT* rect) {
    return CreatePageWindow(hWndParent, rect, m_pDocument, GetViewClass());
}

BOOL CStrumlinePropertyPage::DestroyPage() {
    DestroyPageWindow(m_pDocument);
    return TRUE;
}

BOOL CStrumlinePropertyPage::OnPageHelp() {
    ShowOnlineManual(ModuleFolder());
    return TRUE;
}

int CStrumlinePropertyPage::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CPlugPropPage::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!CreateMenuBarBand())
        return -1;
    RegisterWithHostHook();
    return 0;
}

} // namespace strumline
