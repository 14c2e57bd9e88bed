/*
 * Implements the property page that a host embeds, as a frame window with menu bar, block list and
 * shortcut keys. The nested XPropertyPage checks the host's calls and passes them to virtual
 * operations, which a plug-in's page overrides and builds from the shared helpers here. The usual
 * path is SetObjects, which can find and hold the document, then Activate, which creates the
 * window, and Deactivate, which ends it. The page's life follows its COM references, not its
 * window, so OnFinalRelease deletes the object. Window creation and destruction by the helpers run
 * under the document's view-list lock.
 */
#include "core/page/CPlugPropPage.h"

#include <memory>
#include <new>
#include <utility>

#include "core/doc/CEditGroup.h"
#include "core/doc/CReadLock.h"
#include "core/module/CPluginApp.h"
#include "framework/FrameworkIds.h"
#include "framework/about/CAboutDlg.h"
#include "framework/accel/MenuKeyTexts.h"
#include "framework/frame/CIdleUpdateCmdUI.h"
#include "framework/help/HtmlHelp.h"
#include "framework/shortcut/ShortcutKeyDialog.h"
#include "platform/afx/AfxPriv.h"
#include "platform/afx/CSingleLock.h"
#include "platform/afx/bars/CControlBar.h"
#include "platform/afx/menu/CMenu.h"
#include "platform/afx/window/CCmdUI.h"
#include "platform/com/OleString.h"
#include "platform/com/TaskMemory.h"
#include "platform/win32/Windows.h"

IMPLEMENT_DYNCREATE(CPlugPropPage, CTbBarFrm)

// clang-format off
BEGIN_MESSAGE_MAP(CPlugPropPage, CTbBarFrm)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_INITMENUPOPUP()
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_WM_SYSCOLORCHANGE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_CBN_SELCHANGE(IDC_BLOCK_LIST, OnBlockListSelChange)
    ON_COMMAND(ID_SHORTCUT_KEY, OnShortcutKey)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_HELP_MANUAL, OnHelpManual)
    ON_COMMAND(ID_HELP_INDEX, OnHelpIndex)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(CPlugPropPage, CTbBarFrm)
    INTERFACE_PART(CPlugPropPage, IID_IPropertyPage, PropertyPage)
END_INTERFACE_MAP()
// clang-format on

namespace {

// What a block-list entry's item data points at.
struct BlockPair {
    // Allocated by AddBlockEntry and owned by the list entry. The combo box stores only the
    // pointer, so whoever deletes an entry must free its pair.
    DWORD track;
    DWORD block;
};

// GetItemDataPtr reports failure as CB_ERR, that is -1 cast to a pointer. It is turned into null
// here so that callers need a single test.
BlockPair* PairOf(const CComboBox& list, int index) {
    void* data = list.GetItemDataPtr(index);
    return data == reinterpret_cast<void*>(static_cast<INT_PTR>(CB_ERR)) ? nullptr : static_cast<BlockPair*>(data);
}

bool IsKeyMessage(const MSG* pMsg) { return pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST; }

} // namespace

CPlugPropPage::CPlugPropPage() { AfxOleLockApp(); }

CPlugPropPage::CPlugPropPage(const PagePlugin& plugin) : m_plugin(plugin) { AfxOleLockApp(); }

CPlugPropPage::~CPlugPropPage() {
    if (m_pPageSite)
        m_pPageSite->Release();
    HoldDocument(nullptr);
    AfxOleUnlockApp();
}

// Takes the new reference before dropping the old one, so passing the document already held cannot
// release its last reference in between. Null just lets go of the current document.
void CPlugPropPage::HoldDocument(CPersistDoc* pDoc) {
    if (pDoc)
        pDoc->ExternalAddRef();
    if (CPersistDoc* old = std::exchange(m_pHeldDoc, pDoc))
        old->ExternalRelease();
}

CString CPlugPropPage::ModuleFolder() {
    const CPluginApp* app = GetPluginApp();
    return app ? app->GetModuleFolder() : CString();
}

// ---- the virtual operations' defaults ------------------------------------------------

void CPlugPropPage::OnPageHook(DWORD) {}

HRESULT CPlugPropPage::OnSetObjects(ULONG, IUnknown**) { return E_FAIL; }

HRESULT CPlugPropPage::OnGetPageInfo(PROPPAGEINFO*) { return E_UNEXPECTED; }

// The default claims success without making a window, so Activate returns S_OK while m_hWnd stays
// null, and a following Show or Move answers E_UNEXPECTED.
BOOL CPlugPropPage::CreatePage(HWND, const RECT*) { return TRUE; }

BOOL CPlugPropPage::OnPageHelp() { return FALSE; }

BOOL CPlugPropPage::DestroyPage() { return FALSE; }

void CPlugPropPage::OnInitPopup(CMenu*) {}

void CPlugPropPage::OnBlockSelected(DWORD, DWORD) {}

CPersistDoc* CPlugPropPage::GetPageDocument() { return nullptr; }

// Offers a key to ever wider circles until one takes it: the page, the focus window and its
// parents, the accelerator table, and last the host's site. S_FALSE tells the caller that the key
// is still unhandled.
HRESULT CPlugPropPage::TranslateAccelerator(MSG* pMsg) {
    if (!IsKeyMessage(pMsg))
        return S_FALSE;
    if (m_hWnd && PreTranslateMessage(pMsg))
        return S_OK;
    // The focus window and its parents; the page itself was asked above.
    for (HWND hWnd = ::GetFocus(); hWnd; hWnd = ::GetParent(hWnd)) {
        // Parents above the page belong to the host and are not asked.
        if (hWnd == m_hWnd)
            break;
        // Only permanent CWnd objects are asked; a window without one in this module is passed
        // over and the walk goes on to its parent.
        if (CWnd* wnd = CWnd::FromHandlePermanent(hWnd); wnd && wnd->PreTranslateMessage(pMsg))
            return S_OK;
    }
    // While a window of this thread holds the mouse capture, as during a drag, accelerators do not
    // fire and the key goes on to the site.
    if (m_hWnd && ::GetCapture() == nullptr && GetAccelerators() &&
        ::TranslateAccelerator(m_hWnd, GetAccelerators(), pMsg))
        return S_OK;
    return m_pPageSite ? m_pPageSite->TranslateAccelerator(pMsg) : S_FALSE;
}

BOOL CPlugPropPage::PreTranslateMessage(MSG* pMsg) {
    // The menu bar sees keys before the frame does, so keyboard access to menus wins over other
    // handling.
    if (IsKeyMessage(pMsg) && m_wndMenuBar.m_hWnd && m_wndMenuBar.KeyboardHook(pMsg))
        return TRUE;
    return CTbBarFrm::PreTranslateMessage(pMsg);
}

// ---- what the plug-ins' pages share ---------------------------------------------------

HRESULT CPlugPropPage::FindDocument(ULONG count, IUnknown** objects, REFIID accessIid, CPersistDoc** ppDoc) {
    // A count of 0 is the host's way of taking the objects back, so the held document is released
    // and the call succeeds.
    if (count == 0) {
        *ppDoc = nullptr;
        HoldDocument(nullptr);
        return S_OK;
    }
    if (count != 1 || objects == nullptr || objects[0] == nullptr)
        return E_UNEXPECTED;
    IPluginDocAccess* access = nullptr;
    if (FAILED(objects[0]->QueryInterface(accessIid, reinterpret_cast<void**>(&access))) || access == nullptr)
        return E_NOINTERFACE;
    // The document comes back as an untyped pointer, so accessIid must name an interface whose
    // GetDocument yields a CPersistDoc; the cast below relies on it.
    void* document = nullptr;
    const HRESULT hr = access->GetDocument(&document);
    access->Release();
    if (FAILED(hr) || document == nullptr)
        return E_FAIL;
    *ppDoc = static_cast<CPersistDoc*>(document);
    // The page takes its own reference, which keeps the document alive until the next successful
    // call, or until the page is destroyed. The failing paths above leave the earlier document
    // held.
    HoldDocument(*ppDoc);
    return S_OK;
}

// Fills info with strings in task memory, which the caller then owns. On E_OUTOFMEMORY the fields
// of info are left untouched.
HRESULT CPlugPropPage::FillPageInfo(PROPPAGEINFO* info, SIZE defaultSize) {
    CString docString;
    if (CPersistDoc* doc = GetPageDocument()) {
        LPOLESTR title = nullptr;
        LPOLESTR hostName = nullptr;
        if (doc->GetHostNames(&title, &hostName) && title)
            docString = lyra::oleToUtf8(title).c_str();
        // Freed whether or not GetHostNames succeeded, since it may have set just one of them;
        // CoTaskMemFree accepts null.
        CoTaskMemFree(title);
        CoTaskMemFree(hostName);
    }
    LPOLESTR strings[3] = {lyra::taskStringFromUtf8(""), lyra::taskStringFromUtf8(docString.str()),
                           lyra::taskStringFromUtf8("")};
    if (!strings[0] || !strings[1] || !strings[2]) {
        // Some of the three may have been allocated, so all are freed before giving up.
        for (LPOLESTR s : strings)
            CoTaskMemFree(s);
        return E_OUTOFMEMORY;
    }
    info->cb = 28;
    info->pszTitle = strings[0];
    info->pszDocString = strings[1];
    info->pszHelpFile = strings[2];
    info->dwHelpContext = 3;
    // An existing window reports its present size; defaultSize serves only before the window is
    // created.
    if (m_hWnd) {
        CRect r;
        GetWindowRect(&r);
        info->size = {r.Width(), r.Height()};
    } else {
        info->size = defaultSize;
    }
    return S_OK;
}

// Creates the page's window for pDoc, with viewClass as its view. It needs a document and refuses
// a second window. A null rect gives an empty rectangle, to be sized by a later Move.
BOOL CPlugPropPage::CreatePageWindow(HWND hWndParent, const RECT* rect, CPersistDoc* pDoc,
                                     const CRuntimeClass* viewClass) {
    if (pDoc == nullptr || m_hWnd)
        return FALSE;
    CSingleLock lock(pDoc->GetViewListLock(), TRUE);
    // Restored before the window exists, so the view already finds the restored state when it is
    // created and first updated.
    pDoc->RestoreSnapshot();
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    context.m_pCurrentDoc = pDoc;
    const CRect where = rect ? CRect(*rect) : CRect(0, 0, 0, 0);
    if (!Create(nullptr, nullptr, WS_CHILD, where, CWnd::FromHandle(hWndParent), nullptr, WS_EX_CONTROLPARENT,
                &context))
        return FALSE;
    // Without a commandSource the plug-in has no shortcut keys to load.
    if (m_plugin.commandSource)
        LoadShortcutKeys(*this, m_plugin.commandSource(AfxGetResourceHandle()), m_plugin.shortcutKeyFile,
                         ModuleFolder());
    // Sends the view its initial update, which must wait until the frame and view have been
    // created.
    InitialUpdateFrame(pDoc, TRUE);
    return m_hWnd != nullptr;
}

// Counterpart of CreatePageWindow. Without a document there is no lock to take and no snapshot to
// save, so only the window is destroyed.
void CPlugPropPage::DestroyPageWindow(CPersistDoc* pDoc) {
    if (pDoc == nullptr) {
        if (m_hWnd)
            DestroyWindow();
        return;
    }
    CSingleLock lock(pDoc->GetViewListLock(), TRUE);
    // Saved while the window and its view still exist, under the same lock that covers their
    // destruction.
    pDoc->SaveSnapshot();
    if (m_hWnd)
        DestroyWindow();
}

BOOL CPlugPropPage::CreateMenuBarBand() {
    // The order matters: the menu bar can become a band only once both it and the rebar have
    // windows.
    if (!m_wndReBar.Create(this, RBS_BANDBORDERS) || !m_wndMenuBar.Create(this, IDR_MENUBAR_TEMPLATE, IDR_ACCEL_MENU) ||
        !m_wndReBar.AddBar(&m_wndMenuBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    // The band is fitted to the width now; OnSize repeats this for each later width.
    m_wndMenuBar.FitBand(m_wndReBar.GetReBarCtrl().m_hWnd, 0, client.Width());
    return TRUE;
}

void CPlugPropPage::RegisterWithHostHook() {
    // m_bHooked keeps the page to one entry in the hook's list, matching the single entry that
    // Unregister removes. The window must already exist, because Register looks up its parents at
    // once.
    if (const CPluginApp* app = GetPluginApp(); app && app->GetHostWndHook() && !m_bHooked) {
        app->GetHostWndHook()->Register(m_hWnd);
        m_bHooked = TRUE;
    }
}

void CPlugPropPage::UnregisterFromHostHook() {
    if (!m_bHooked)
        return;
    // Cleared first, so the second call that comes from OnDestroy during DestroyWindow does
    // nothing.
    m_bHooked = FALSE;
    if (const CPluginApp* app = GetPluginApp(); app && app->GetHostWndHook())
        app->GetHostWndHook()->Unregister(m_hWnd);
}

BOOL CPlugPropPage::DestroyWindow() {
    // Done while m_hWnd is still valid, so that nothing more is forwarded to a window about to go.
    UnregisterFromHostHook();
    return CTbBarFrm::DestroyWindow();
}

// ---- the block list ----------------------------------------------------------------------

BOOL CPlugPropPage::AddBlockEntry(LPCSTR text, DWORD track, DWORD block) {
    if (!m_wndBlockList.m_hWnd)
        return FALSE;
    // A pair that is already listed gets its new text at the same index, instead of a second
    // entry.
    const int count = m_wndBlockList.GetCount();
    for (int i = 0; i < count; ++i) {
        BlockPair* pair = PairOf(m_wndBlockList, i);
        if (!pair || pair->track != track || pair->block != block)
            continue;
        // Takes ownership while the pair belongs to no entry: if reinserting fails, it is freed on
        // return.
        std::unique_ptr<BlockPair> owned(pair);
        const int selection = m_wndBlockList.GetCurSel();
        m_wndBlockList.DeleteString(static_cast<UINT>(i));
        const int at = m_wndBlockList.InsertString(i, text);
        // The insertion and the attaching of the pair can each fail. An entry without its pair
        // would be useless, so it is removed again, and the selection is cleared because the list
        // has become shorter.
        if (at < 0 || m_wndBlockList.SetItemDataPtr(at, owned.get()) == CB_ERR) {
            if (at >= 0)
                m_wndBlockList.DeleteString(static_cast<UINT>(at));
            m_wndBlockList.SetCurSel(-1);
            return FALSE;
        }
        // The new entry owns the pair from here on.
        owned.release();
        // Deleting a selected entry drops the selection. The index saved before is still right,
        // since the entry returned to its old place.
        m_wndBlockList.SetCurSel(selection);
        return TRUE;
    }
    std::unique_ptr<BlockPair> pair(new (std::nothrow) BlockPair{track, block});
    const int at = m_wndBlockList.AddString(text);
    if (at < 0)
        return FALSE;
    // The allocation is checked only here, so a null pair also takes back the string just added.
    if (!pair || m_wndBlockList.SetItemDataPtr(at, pair.get()) == CB_ERR) {
        m_wndBlockList.DeleteString(static_cast<UINT>(at));
        return FALSE;
    }
    pair.release();
    return TRUE;
}

void CPlugPropPage::ClearBlockList() {
    if (!m_wndBlockList.m_hWnd)
        return;
    // The pairs are freed before ResetContent, which discards the only pointers to them.
    for (int i = m_wndBlockList.GetCount() - 1; i >= 0; --i)
        std::unique_ptr<BlockPair>(PairOf(m_wndBlockList, i));
    m_wndBlockList.ResetContent();
}

BOOL CPlugPropPage::GetBlockEntry(int index, DWORD* track, DWORD* block) const {
    if (!m_wndBlockList.m_hWnd || index < 0 || index >= m_wndBlockList.GetCount())
        return FALSE;
    const BlockPair* pair = PairOf(m_wndBlockList, index);
    // Both outputs stay unwritten when the index is out of range or the entry has no pair.
    if (!pair)
        return FALSE;
    *track = pair->track;
    *block = pair->block;
    return TRUE;
}

void CPlugPropPage::RemoveBlockEntry(int index) {
    if (!m_wndBlockList.m_hWnd || index < 0 || index >= m_wndBlockList.GetCount())
        return;
    // The pair is fetched before its entry goes, and is freed when the function returns.
    std::unique_ptr<BlockPair> pair(PairOf(m_wndBlockList, index));
    m_wndBlockList.DeleteString(static_cast<UINT>(index));
}

void CPlugPropPage::OnBlockListSelChange() {
    const int selection = m_wndBlockList.GetCurSel();
    const BlockPair* pair = selection >= 0 ? PairOf(m_wndBlockList, selection) : nullptr;
    // With no usable selection the page is told of track 0 and block 0, the handles that mean
    // "none".
    if (pair)
        OnBlockSelected(pair->track, pair->block);
    else
        OnBlockSelected(0, 0);
}

// ---- the frame's window ----------------------------------------------------------------------

BOOL CPlugPropPage::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CTbBarFrm::PreCreateWindow(cs))
        return FALSE;
    // Applied after the base class, so styles it adds are removed too, as is the
    // WS_EX_CONTROLPARENT that CreatePageWindow passes.
    cs.dwExStyle &= ~(WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT);
    return TRUE;
}

int CPlugPropPage::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CTbBarFrm::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Started only once the base class has succeeded; OnDestroy stops it again.
    m_pIdleThread = CIdleUpdateCmdUI::Start(m_hWnd);
    return 0;
}

void CPlugPropPage::OnDestroy() {
    // Covers a window that goes without a call to DestroyWindow, for instance because its parent
    // is destroyed.
    UnregisterFromHostHook();
    // Stopped before the rest is torn down, since the thread was given this window's handle.
    CIdleUpdateCmdUI::StopAndDelete(m_pIdleThread);
    m_pIdleThread = nullptr;
    // Child windows still exist during WM_DESTROY, so the list can still hand out the pairs to be
    // freed.
    ClearBlockList();
    CTbBarFrm::OnDestroy();
}

// Does not call the base class, whose MFC version deletes the frame. This object must outlive its
// window, because the host may still hold references and activate it again.
void CPlugPropPage::PostNcDestroy() { DestroyAccelerators(); }

// Runs when the last reference is released. DestroyPage comes first so that a derived page can
// save its state; its default does nothing, so a window that is left is destroyed directly. Doing
// this in the destructor would be too late, as virtual calls no longer reach the derived class
// there.
void CPlugPropPage::OnFinalRelease() {
    if (m_hWnd)
        DestroyPage();
    if (m_hWnd)
        DestroyWindow();
    delete this;
}

LRESULT CPlugPropPage::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    // A layout that was put off is done first, so the toolbar is updated in its final place.
    if (m_bDelayedLayout)
        RecalcLayout();
    if (m_pMainToolBar && m_pMainToolBar->m_hWnd)
        m_pMainToolBar->OnUpdateCmdUI(this, TRUE);
    return 0;
}

void CPlugPropPage::OnSize(UINT nType, int cx, int cy) {
    CTbBarFrm::OnSize(nType, cx, cy);
    // Size messages also arrive before the bars are created, and a minimized window has no useful
    // width.
    if (m_wndMenuBar.m_hWnd && m_wndReBar.m_hWnd && nType != SIZE_MINIMIZED)
        m_wndMenuBar.FitBand(m_wndReBar.GetReBarCtrl().m_hWnd, 0, cx);
}

void CPlugPropPage::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
    CTbBarFrm::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    // The system menu holds none of the page's commands, so it is left as it is.
    if (bSysMenu || pPopupMenu == nullptr)
        return;
    OnInitPopup(pPopupMenu);
    // Comes after OnInitPopup, so that items the plug-in adds or changes there get their key texts
    // too.
    ShowKeyTextsInMenu(pPopupMenu->m_hMenu, *this);
}

void CPlugPropPage::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    // The extended menu answers only while it has a popup up; other owner-drawn items go to the
    // base class.
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType == ODT_MENU && m_menuEx.Popup()) {
        m_menuEx.MeasureItem(lpMeasureItemStruct);
        return;
    }
    CTbBarFrm::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void CPlugPropPage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType == ODT_MENU && m_menuEx.Popup()) {
        m_menuEx.DrawItem(lpDrawItemStruct);
        return;
    }
    CTbBarFrm::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CPlugPropPage::OnSysColorChange() {
    CTbBarFrm::OnSysColorChange();
    if (m_wndMenuBar.m_hWnd)
        m_wndMenuBar.UpdateColors();
    // One pixel larger and back lays every bar and the view out again.
    CRect r;
    // The size must really change, since setting the same size again would cause no WM_SIZE and so
    // no layout.
    GetWindowRect(&r);
    SetWindowPos(nullptr, 0, 0, r.Width() + 1, r.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(nullptr, 0, 0, r.Width(), r.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- commands ----------------------------------------------------------------------------------

void CPlugPropPage::OnShortcutKey() {
    if (!m_plugin.commandSource)
        return;
    RunShortcutKeyDialog(nullptr, *this, m_plugin.commandSource(AfxGetResourceHandle()), m_plugin.shortcutKeyFile,
                         ModuleFolder());
}

void CPlugPropPage::OnAppAbout() { ShowAboutBox(nullptr); }

void CPlugPropPage::OnHelpManual() { ShowOnlineManual(ModuleFolder()); }

void CPlugPropPage::OnHelpIndex() { ShowHelpIndex(ModuleFolder()); }

void CPlugPropPage::WinHelp(DWORD_PTR dwData, UINT) { ShowContextHelp(ModuleFolder(), static_cast<DWORD>(dwData)); }

void CPlugPropPage::OnEditUndo() { RunUndoRedo(0); }

void CPlugPropPage::OnEditRedo() { RunUndoRedo(1); }

void CPlugPropPage::OnUpdateEditUndo(CCmdUI* pCmdUI) { UpdateUndoRedo(pCmdUI, 0); }

void CPlugPropPage::OnUpdateEditRedo(CCmdUI* pCmdUI) { UpdateUndoRedo(pCmdUI, 1); }

void CPlugPropPage::RunUndoRedo(DWORD redo) {
    CPersistDoc* doc = GetPageDocument();
    if (doc == nullptr)
        return;
    // The history is the host's; an empty group is how a plug-in asks for it.
    CEditGroup group(doc, "");
    // True only if the document could be put into an edit; otherwise the command has no effect.
    if (doc->IsEditing())
        doc->RunUndoRedo(redo);
}

void CPlugPropPage::UpdateUndoRedo(CCmdUI* pCmdUI, DWORD redo) {
    CPersistDoc* doc = GetPageDocument();
    if (doc == nullptr) {
        pCmdUI->Enable(FALSE);
        return;
    }
    CReadLock lock(doc);
    // When the document cannot be read just now, the item keeps its present state instead of
    // flickering to disabled.
    if (!lock.IsLocked())
        return;
    LPOLESTR name = nullptr;
    // No name, or an empty one, means that there is no step to undo or redo.
    if (!doc->GetUndoText(&name, redo) || name == nullptr || name[0] == 0) {
        CoTaskMemFree(name);
        pCmdUI->Enable(FALSE);
        return;
    }
    const std::string step = lyra::oleToUtf8(name);
    CoTaskMemFree(name);
    CString text;
    // The base text is read from the resource each time, so step names do not pile up on the item.
    // A menu text "&Undo" and a step "Insert" give "&Undo Insert", and the next update starts from
    // "&Undo" again.
    CMenu menu;
    if (menu.LoadMenu(IDR_ACCEL_MENU))
        menu.GetMenuString(pCmdUI->m_nID, text, MF_BYCOMMAND);
    text += " ";
    text += step.c_str();
    pCmdUI->Enable(TRUE);
    pCmdUI->SetText(text);
}

// ---- IPropertyPage -------------------------------------------------------------------------------

STDMETHODIMP CPlugPropPage::XPropertyPage::SetPageSite(IPropertyPageSite* site) {
    METHOD_PROLOGUE(CPlugPropPage, PropertyPage);
    return lyra::guardHresult([&]() -> HRESULT {
        if (site) {
            // A second site is refused until the first has been taken back with null; taking back
            // a site that was not set is refused as well.
            if (pThis->m_pPageSite)
                return E_UNEXPECTED;
            site->AddRef();
            pThis->m_pPageSite = site;
            return S_OK;
        }
        if (!pThis->m_pPageSite)
            return E_UNEXPECTED;
        // The member is cleared before Release, so a call that comes back during it finds no site.
        std::exchange(pThis->m_pPageSite, nullptr)->Release();
        return S_OK;
    });
}

STDMETHODIMP CPlugPropPage::XPropertyPage::Activate(HWND parent, LPCRECT rect, BOOL) {
    METHOD_PROLOGUE(CPlugPropPage, PropertyPage);
    return lyra::guardHresult([&]() -> HRESULT {
        // A page has one window at a time; the host must deactivate it before activating it again.
        if (pThis->m_hWnd)
            return E_UNEXPECTED;
        return pThis->CreatePage(parent, rect) ? S_OK : E_UNEXPECTED;
    });
}

STDMETHODIMP CPlugPropPage::XPropertyPage::Deactivate() {
    METHOD_PROLOGUE(CPlugPropPage, PropertyPage);
    return lyra::guardHresult([&]() -> HRESULT {
        // Succeeds even if there was no window, since DestroyPage's result is not passed on.
        pThis->DestroyPage();
        return S_OK;
    });
}

STDMETHODIMP CPlugPropPage::XPropertyPage::GetPageInfo(PROPPAGEINFO* info) {
    METHOD_PROLOGUE(CPlugPropPage, PropertyPage);
    return lyra::guardHresult([&]() -> HRESULT {
        if (!info)
            return E_POINTER;
        // Cleared first, so if OnGetPageInfo fails the caller has no stray pointers to free.
        info->pszTitle = nullptr;
        info->pszDocString = nullptr;
        info->pszHelpFile = nullptr;
        return pThis->OnGetPageInfo(info);
    });
}

STDMETHODIMP CPlugPropPage::XPropertyPage::SetObjects(ULONG count, IUnknown** objects) {
    METHOD_PROLOGUE(CPlugPropPage, PropertyPage);
    return lyra::guardHresult([&]() -> HRESULT { return pThis->OnSetObjects(count, objects); });
}

STDMETHODIMP CPlugPropPage::XPropertyPage::Show(UINT cmdShow) {
    METHOD_PROLOGUE(CPlugPropPage, PropertyPage);
    return lyra::guardHresult([&]() -> HRESULT {
        // Of the ShowWindow commands only these three are accepted, and the value is checked
        // before the window is.
        if (cmdShow != SW_HIDE && cmdShow != SW_SHOWNORMAL && cmdShow != SW_SHOW)
            return E_INVALIDARG;
        if (!pThis->m_hWnd)
            return E_UNEXPECTED;
        pThis->ShowWindow(static_cast<int>(cmdShow));
        return S_OK;
    });
}

STDMETHODIMP CPlugPropPage::XPropertyPage::Move(LPCRECT rect) {
    METHOD_PROLOGUE(CPlugPropPage, PropertyPage);
    return lyra::guardHresult([&]() -> HRESULT {
        if (!rect)
            return E_POINTER;
        if (!pThis->m_hWnd)
            return E_UNEXPECTED;
        pThis->MoveWindow(rect, TRUE);
        return S_OK;
    });
}

// S_FALSE means "not dirty": the page never reports changes waiting for Apply, which accordingly
// does nothing.
STDMETHODIMP CPlugPropPage::XPropertyPage::IsPageDirty() { return S_FALSE; }

STDMETHODIMP CPlugPropPage::XPropertyPage::Apply() { return S_OK; }

STDMETHODIMP CPlugPropPage::XPropertyPage::Help(LPCOLESTR) {
    METHOD_PROLOGUE(CPlugPropPage, PropertyPage);
    return lyra::guardHresult([&]() -> HRESULT { return pThis->OnPageHelp() ? S_OK : E_UNEXPECTED; });
}

STDMETHODIMP CPlugPropPage::XPropertyPage::TranslateAccelerator(MSG* msg) {
    METHOD_PROLOGUE(CPlugPropPage, PropertyPage);
    return lyra::guardHresult([&]() -> HRESULT {
        if (!msg)
            return E_POINTER;
        // S_FALSE from here is no error; it leaves the key to the host's normal handling.
        return pThis->TranslateAccelerator(msg);
    });
}
