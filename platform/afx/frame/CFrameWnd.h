#pragma once
// CFrameWnd: a window that holds a view and control bars around it. It lays
// them out (RecalcLayout: each bar takes its edge of the client area in
// creation order, the view gets what is left), keeps the active view, shows
// prompts in its message bar (the child with id AFX_IDW_STATUS_BAR), routes
// commands (active view, the view's document, the frame, the application),
// updates its bars' command states when WM_IDLEUPDATECMDUI arrives, runs the
// context-help mode (ID_CONTEXT_HELP), and docks and floats its bars
// (EnableDocking, DockControlBar, FloatControlBar ...).
//
// A frame allocated with new deletes itself when its window goes
// (PostNcDestroy); a class that is kept otherwise overrides that.

#include "platform/afx/AfxRes.h"
#include "platform/afx/CString.h"
#include "platform/afx/bars/BarStyles.h"
#include "platform/afx/collections/CPtrList.h"
#include "platform/afx/frame/CCreateContext.h"
#include "platform/afx/window/CWnd.h"

class CControlBar;
class CDockBar;
class CDockState;
class CMiniDockFrameWnd;
class CView;

// Help commands of WinHelp (nCmd) and the bases of help context ids.
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr DWORD HID_BASE_COMMAND = 0x00010000; // + a command id
constexpr DWORD HID_BASE_RESOURCE = 0x00020000;
constexpr DWORD HID_BASE_PROMPT = 0x00030000;
constexpr DWORD HID_BASE_NCAREAS = 0x00040000;
constexpr DWORD HID_BASE_CONTROL = 0x00050000; // + a control id

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)

public:
    // CW_USEDEFAULT for the position and size.
    static const CRect rectDefault;

    CFrameWnd();
    ~CFrameWnd() override;

    // CWnd's Create stays callable beside this one.
    using CWnd::Create;
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Create with the resources of one id: the title is the string's first
    // line, the menu and the accelerator table those of the id, when the
    // module has them.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW, CWnd* pParentWnd = nullptr,
                           CCreateContext* pContext = nullptr);

    // ---- the view ------------------------------------------------------------------
    CView* GetActiveView() const { return m_pViewActive; }
    // With bNotify, the old view hears OnActivateView(FALSE) and the new one
    // OnActivateView(TRUE); the new one gets the focus.
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // Makes a view of pContext->m_pNewViewClass as the child nID.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // Sends WM_INITIALUPDATE to every descendant (views answer with
    // OnInitialUpdate), makes the first view active when none is, and shows
    // the frame when bMakeVisible.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);

    // ---- layout ---------------------------------------------------------------------
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // Lays out at the next idle update.
    void DelayRecalcLayout(BOOL bNotify = TRUE);
    // Set while RecalcLayout runs (and while a floating frame is made), so
    // that nothing lays out in between.
    BOOL m_bInRecalcLayout = FALSE;

    // ---- the message bar --------------------------------------------------------------
    virtual CWnd* GetMessageBar();
    void SetMessageText(LPCSTR lpszText);
    void SetMessageText(UINT nID);
    // The prompt of a command: its string up to the first "\n".
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    UINT m_nIDTracking = 0;
    UINT m_nIDLastMessage = 0;

    // ---- context help -------------------------------------------------------------------
    // While set, a click asks for help on what is under the cursor instead of
    // acting on it; Escape or the right button leaves the mode.
    BOOL m_bHelpMode = FALSE;
    // Help on context dwData; the class library has no help viewer, so the
    // base does nothing and the application's frame shows its help.
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

    // ---- control bars ---------------------------------------------------------------------
    // Creates the dock bars of the sides dwDockStyle allows (top, bottom,
    // left, right, in that order).
    void EnableDocking(DWORD dwDockStyle);
    // Docks the bar into the dock bar nDockBarID (0: the first one the bar
    // may dock in), at lpRect (screen) or, without one, on a row of its own
    // after the others.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);
    // Back into the dock bar it was last docked in (pDockBar null), at its
    // old place.
    void ReDockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);
    // Puts the bar into a floating frame whose window's top-left is point
    // (screen), aligned by dwStyle (CBRS_ALIGN_TOP: horizontal).
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    CControlBar* GetControlBar(UINT nID);
    virtual CMiniDockFrameWnd* CreateFloatingFrame(DWORD dwStyle);
    // Where the bars are, in the profile or in a CDockState.
    void SaveBarState(LPCSTR lpszProfileName) const;
    void LoadBarState(LPCSTR lpszProfileName);
    void GetDockState(CDockState& state) const;
    void SetDockState(const CDockState& state);
    // The bars of this frame, docked or floating (CControlBar*).
    CPtrList m_listControlBars;
    // The class CreateFloatingFrame makes; a CMiniDockFrameWnd.
    const CRuntimeClass* m_pFloatingFrameClass;

    // ---- commands ----------------------------------------------------------------------------
    // The active view (which asks its document), then the frame, then the
    // application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // TTN_NEEDTEXT of the bars' tooltips: the tip line of the command string.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    HACCEL m_hAccelTable = nullptr;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

protected:
    DECLARE_MESSAGE_MAP()

    // Makes the view of the context (when it names one).
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CView* m_pViewActive = nullptr;
    BOOL m_bDelayedLayout = FALSE;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnClose();
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRecalcParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMenuSelect(WPARAM wParam, LPARAM lParam);
    afx_msg void OnContextHelp();
    afx_msg void OnUpdateContextHelp(CCmdUI* pCmdUI);
    // ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR and any bar id: show or hide the
    // bar of that id, checked while it is visible.
    afx_msg BOOL OnBarCheck(UINT nID);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);

private:
    friend class CControlBar;
    friend class CDockBar;
    CDockBar* FindDockBar(UINT nDockBarID) const;
    CDockBar* CanDockInto(DWORD dwDockStyle) const;
    // The help mode's loop: runs until a click, Escape or the right button;
    // answers the help context of what was clicked, 0 when cancelled.
    DWORD RunContextHelpLoop();
};
