#pragma once
// CPlugPropPage: the property page both plug-ins show inside the host's
// window. It is a COM object (IPropertyPage) whose window is the pages'
// frame: the plug-in's view below a rebar whose band 0 is the owner-drawn
// menu bar. The frame's shortcut keys (the CAccelTable base) are loaded each
// time the window is made; keys reach the page through the host's call of
// IPropertyPage::TranslateAccelerator.
//
// The window comes and goes with Activate and Deactivate; the object lives
// on until the host's last Release, which destroys a window still there and
// deletes the page.
//
// A plug-in derives its CStrumlinePropertyPage, which knows its document,
// makes the window (CreatePageWindow under the document's view lock) and
// builds its bars on WM_CREATE (CreateMenuBarBand first).

#include "core/doc/CPersistDoc.h"
#include "framework/accel/CAccelTable.h"
#include "framework/accel/ShortcutKeyFile.h"
#include "framework/frame/CTbBarFrm.h"
#include "framework/menubar/CMenuBar.h"
#include "framework/menubar/CMenuEx.h"
#include "platform/afx/InterfaceMap.h"
#include "platform/afx/bars/CReBar.h"
#include "platform/afx/controls/CComboBox.h"
#include "platform/com/PropertyPages.h"

class CControlBar;
class CIdleUpdateCmdUI;

// The block list's control id; the chord page creates its window.
constexpr UINT IDC_BLOCK_LIST = 13011;

// What a plug-in tells the shared page about itself.
struct PagePlugin {
    // The settings file of its shortcut keys ("Strumline.stg").
    LPCSTR shortcutKeyFile;
    // Its menu, string commands and default keys in a resource module.
    CommandTableSource (*commandSource)(HINSTANCE resources);
};

class CPlugPropPage : public CTbBarFrm, public CAccelTable {
    DECLARE_DYNCREATE(CPlugPropPage)

public:
    // A page of no plug-in: no shortcut keys.
    CPlugPropPage();
    ~CPlugPropPage() override;

    // ---- virtual operations, in slot order after CTbBarFrm's ----
    // Does nothing; no page calls it.
    virtual void OnPageHook(DWORD dwData);
    virtual HRESULT OnSetObjects(ULONG count, IUnknown** objects);
    virtual HRESULT OnGetPageInfo(PROPPAGEINFO* info);
    // The five steps: key messages only; the page's pre-translation (menu bar
    // first); the focus window and its parents; the accelerator table when
    // nothing holds the capture; the site's translation (S_FALSE without).
    virtual HRESULT TranslateAccelerator(MSG* pMsg);
    virtual BOOL CreatePage(HWND hWndParent, const RECT* rect);
    virtual BOOL OnPageHelp();
    virtual BOOL DestroyPage();
    // A drop-down of the page's menu opens, after the command updates and
    // before the key texts are written into it.
    virtual void OnInitPopup(CMenu* pPopup);
    virtual void OnBlockSelected(DWORD track, DWORD block);
    virtual CPersistDoc* GetPageDocument();

    // ---- the block list (combo 13011, item data {track, block} pairs) ----
    // Replaces the text of the entry of {track, block} in place, keeping the
    // selection, or adds a new entry. FALSE when nothing could be listed.
    BOOL AddBlockEntry(LPCSTR text, DWORD track, DWORD block);
    void ClearBlockList();
    // The pair of the entry at index; FALSE when there is none.
    BOOL GetBlockEntry(int index, DWORD* track, DWORD* block) const;
    // Drops the entry at index and frees its pair.
    void RemoveBlockEntry(int index);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL DestroyWindow() override;
    // Help on a context, from the frame's context-help mode: the manual.
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;

    IPropertyPageSite* GetPageSite() const { return m_pPageSite; }
    CMenuBar& GetMenuBar() { return m_wndMenuBar; }
    CReBar& GetReBar() { return m_wndReBar; }
    CComboBox& GetBlockList() { return m_wndBlockList; }

protected:
    explicit CPlugPropPage(const PagePlugin& plugin);

    // What the plug-ins' CreatePage does: under the document's view lock,
    // the snapshot restored, the frame made as a child of hWndParent at rect
    // with a view of viewClass, the shortcut keys loaded and the frame's
    // initial update run. Answers whether the window exists.
    BOOL CreatePageWindow(HWND hWndParent, const RECT* rect, CPersistDoc* pDoc, const CRuntimeClass* viewClass);
    // What DestroyPage does: under the view lock the snapshot saved and the
    // window destroyed.
    void DestroyPageWindow(CPersistDoc* pDoc);
    // What OnSetObjects does with the plug-in's document-access interface;
    // *ppDoc becomes the document (count 1) or null (count 0). The page holds
    // a reference on the document it was given until the next call or its
    // own end, so a host that lets go of the document first leaves the page
    // nothing dangling.
    HRESULT FindDocument(ULONG count, IUnknown** objects, REFIID accessIid, CPersistDoc** ppDoc);
    // What OnGetPageInfo does; defaultSize is the size without a window.
    HRESULT FillPageInfo(PROPPAGEINFO* info, SIZE defaultSize);
    // On WM_CREATE: the rebar (AFX_IDW_REBAR) with the menu bar (menu 4015)
    // in band 0. FALSE when either cannot be made.
    BOOL CreateMenuBarBand();
    // On WM_CREATE, last: the page joins the module's host-window hook.
    void RegisterWithHostHook();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The page outlives its window: nothing is deleted here.
    void PostNcDestroy() override;
    // The last reference: the window goes, then the page.
    void OnFinalRelease() override;

    // The settings folder's fallback and the help file's folder.
    static CString ModuleFolder();

    DECLARE_MESSAGE_MAP()
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnSysColorChange();
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnBlockListSelChange();
    afx_msg void OnShortcutKey();
    afx_msg void OnAppAbout();
    afx_msg void OnHelpManual();
    afx_msg void OnHelpIndex();
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    // Undo and redo carry the host's name of the step in their text.
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);

    IPropertyPageSite* m_pPageSite = nullptr;
    CControlBar* m_pMainToolBar = nullptr;
    CMenuBar m_wndMenuBar;
    CReBar m_wndReBar;
    CComboBox m_wndBlockList;
    CMenuEx m_menuEx;
    CIdleUpdateCmdUI* m_pIdleThread = nullptr;

    DECLARE_INTERFACE_MAP()
    BEGIN_INTERFACE_PART(PropertyPage, IPropertyPage)
    STDMETHOD(SetPageSite)(IPropertyPageSite* site) override;
    STDMETHOD(Activate)(HWND parent, LPCRECT rect, BOOL modal) override;
    STDMETHOD(Deactivate)() override;
    STDMETHOD(GetPageInfo)(PROPPAGEINFO* info) override;
    STDMETHOD(SetObjects)(ULONG count, IUnknown** objects) override;
    STDMETHOD(Show)(UINT cmdShow) override;
    STDMETHOD(Move)(LPCRECT rect) override;
    STDMETHOD(IsPageDirty)() override;
    STDMETHOD(Apply)() override;
    STDMETHOD(Help)(LPCOLESTR helpDir) override;
    STDMETHOD(TranslateAccelerator)(MSG* msg) override;
    END_INTERFACE_PART(PropertyPage)

private:
    void RunUndoRedo(DWORD redo);
    void UpdateUndoRedo(CCmdUI* pCmdUI, DWORD redo);
    void UnregisterFromHostHook();
    void HoldDocument(CPersistDoc* pDoc);

    PagePlugin m_plugin{};
    BOOL m_bHooked = FALSE;
    CPersistDoc* m_pHeldDoc = nullptr;
};
