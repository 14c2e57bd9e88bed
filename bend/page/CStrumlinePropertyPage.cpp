/*
 * Ties the shared plug-in page to the bend document and the curve view. The document pointer found
 * in OnSetObjects is what page creation and destruction later pass to the base's window helpers,
 * and OnCreate then equips the new window. Handlers that need the curve view look it up afresh
 * through the active view, so they hold no view pointer that could go stale and do nothing to it
 * when another view is active.
 */
#include "bend/page/CStrumlinePropertyPage.h"

#include <cstdio>

#include "bend/resources/SlurlineResources.h"
#include "bend/window/CPbVw.h"
#include "framework/help/HtmlHelp.h"
#include "platform/afx/AfxPriv.h"
#include "platform/afx/gdi/CDC.h"
#include "platform/afx/window/CCmdUI.h"
#include "platform/win32/Windows.h"

namespace slurline {

IMPLEMENT_DYNCREATE(CStrumlinePropertyPage, CPlugPropPage)

// clang-format off
BEGIN_MESSAGE_MAP(CStrumlinePropertyPage, CPlugPropPage)
    ON_WM_CREATE()
    ON_WM_ACTIVATE()
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
    ON_COMMAND(ID_PB_FOCUS_CHANGE, OnChangeFocus)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()
// clang-format on

namespace {
const PagePlugin kPlugin = {kShortcutKeyFile, SlurlineCommandSource};
constexpr WORD kPrimaryJapanese = 0x11;
} // namespace

CStrumlinePropertyPage::CStrumlinePropertyPage() : CPlugPropPage(kPlugin) {}

const CRuntimeClass* CStrumlinePropertyPage::GetViewClass() { return RUNTIME_CLASS(CPbVw); }

HRESULT CStrumlinePropertyPage::OnSetObjects(ULONG count, IUnknown** objects) {
    CPersistDoc* doc = nullptr;
    // The pointer is stored only on success, so a failed call leaves the previous document in
    // place. The downcast relies on the interface id having selected a bend document.
    const HRESULT hr = FindDocument(count, objects, IID_IPluginDocAccessBend, &doc);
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

BOOL CStrumlinePropertyPage::CreatePageFont() {
    // Releases a font from an earlier call, so that the member is empty when it takes the new
    // handle.
    m_font.DeleteObject();
    CDC* dc = GetDC();
    const int pixelsPerInch = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    if (dc)
        ReleaseDC(dc);
    LOGFONT font{};
    // A negative height asks for character height without internal leading. At 96 pixels per inch,
    // 8 points give 8 × 96 / 72 = 10.67, which MulDiv rounds to 11, so the height is -11.
    font.lfHeight = -MulDiv(8, pixelsPerInch, 72);
    font.lfWeight = FW_NORMAL;
    font.lfPitchAndFamily = 0x30;
    // Only the primary language counts: the identifier 0x0411 reduces to 0x11, whatever its
    // sublanguage bits are.
    const bool japanese = PRIMARYLANGID(GetUserDefaultLangID()) == kPrimaryJapanese;
    font.lfCharSet = japanese ? SHIFTJIS_CHARSET : ANSI_CHARSET;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", japanese ? "ＭＳ Ｐゴシック" : "Arial");
    return m_font.CreateFontIndirect(&font);
}

int CStrumlinePropertyPage::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CPlugPropPage::OnCreate(lpCreateStruct) == -1)
        return -1;
    CreatePageFont();
    // Returning -1 makes the window's creation fail. The host hook comes last, so a page without
    // its menu band is never registered.
    if (!CreateMenuBarBand())
        return -1;
    RegisterWithHostHook();
    return 0;
}

CPbVw* CStrumlinePropertyPage::ActiveCurveView() {
    CView* view = GetActiveView();
    // The runtime class check is what makes the downcast valid; a null view is caught before it.
    return view && view->IsKindOf(RUNTIME_CLASS(CPbVw)) ? static_cast<CPbVw*>(view) : nullptr;
}

// Also FALSE when the curve view is not the active view, so undo and redo then go to the base
// class.
BOOL CStrumlinePropertyPage::IsMonitoring() {
    CPbVw* view = ActiveCurveView();
    return view && view->IsMonitoring();
}

void CStrumlinePropertyPage::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CPlugPropPage::OnActivate(nState, pWndOther, bMinimized);
    if (nState == WA_INACTIVE)
        if (CPbVw* view = ActiveCurveView())
            view->StopMonitor();
}

// While an audition plays its change is provisional: the host's history is
// not to be walked under it.
void CStrumlinePropertyPage::OnEditUndo() {
    if (!IsMonitoring())
        CPlugPropPage::OnEditUndo();
}

void CStrumlinePropertyPage::OnEditRedo() {
    if (!IsMonitoring())
        CPlugPropPage::OnEditRedo();
}

void CStrumlinePropertyPage::OnUpdateEditUndo(CCmdUI* pCmdUI) {
    // Returns before the base handler runs, so that it cannot set the item's state again.
    if (IsMonitoring()) {
        pCmdUI->Enable(FALSE);
        return;
    }
    CPlugPropPage::OnUpdateEditUndo(pCmdUI);
}

void CStrumlinePropertyPage::OnUpdateEditRedo(CCmdUI* pCmdUI) {
    if (IsMonitoring()) {
        pCmdUI->Enable(FALSE);
        return;
    }
    CPlugPropPage::OnUpdateEditRedo(pCmdUI);
}

void CStrumlinePropertyPage::OnChangeFocus() {
    if (CPbVw* view = ActiveCurveView())
        view->SetNextFocus();
}

} // namespace slurline

namespace slurline {

// The page keeps ownership of the font: a caller may draw with the handle but must not delete it.
LRESULT CStrumlinePropertyPage::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_font.m_hObject); }

LRESULT CStrumlinePropertyPage::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CPlugPropPage::OnIdleUpdateCmdUI(wParam, lParam);
    // The message is sent after the base has done its own pass, and the view's answer is dropped
    // in favour of the base's.
    if (CView* view = GetActiveView())
        view->SendMessage(WM_IDLEUPDATECMDUI, wParam, 0);
    return result;
}

} // namespace slurline
