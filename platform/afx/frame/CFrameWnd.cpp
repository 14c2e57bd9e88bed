/*
 * Implements the frame window: it creates the view, lays out the control bars around it, and
 * routes commands, menu updates and status texts. Commands go to the active view, then the frame,
 * then the application. Changes to bars end in RecalcLayout, at once or at the next idle update
 * when m_bDelayedLayout was set. m_listControlBars is the frame's register of bars, docked or
 * floating, and the dock state methods save and restore it by control id. The object deletes
 * itself once its window is gone, so it must be created with new.
 */
#include "platform/afx/frame/CFrameWnd.h"

#include <cstdio>
#include <vector>

#include "platform/afx/AfxPriv.h"
#include "platform/afx/AfxRes.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CException.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/bars/CControlBar.h"
#include "platform/afx/bars/CControlBarInfo.h"
#include "platform/afx/bars/CDockBar.h"
#include "platform/afx/bars/CDockContext.h"
#include "platform/afx/bars/CDockState.h"
#include "platform/afx/bars/CMiniDockFrameWnd.h"
#include "platform/afx/menu/CMenu.h"
#include "platform/afx/window/CCmdUI.h"
#include "platform/win32/CommCtrl.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {

// The sides a frame docks on, in the order their dock bars are made and
// laid out: top and bottom span the frame, left and right what is between.
struct DockSide {
    DWORD align;
    UINT id;
};
// The order also sets preference: CanDockInto takes the first match, so a bar allowed on the left
// and the right goes left when both dock bars exist.
constexpr DockSide kDockSides[] = {
    {CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP},
    {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
    {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
    {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT},
};

// The line of a command string: 0 the prompt, 1 the tip.
CString commandStringLine(UINT nID, int line) {
    CString text;
    if (!text.LoadString(nID))
        return CString();
    int start = 0;
    for (int i = 0; i < line; ++i) {
        const int next = text.Find('\n', start);
        if (next < 0)
            return i == 0 && line == 1 ? text : CString();
        start = next + 1;
    }
    const int end = text.Find('\n', start);
    return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_CLOSE()
    ON_WM_INITMENUPOPUP()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_RECALCPARENT, OnRecalcParent)
    ON_MESSAGE(WM_MENUSELECT, OnMenuSelect)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
    ON_UPDATE_COMMAND_UI(ID_CONTEXT_HELP, OnUpdateContextHelp)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()
// clang-format on

CFrameWnd::CFrameWnd() : m_pFloatingFrameClass(RUNTIME_CLASS(CMiniDockFrameWnd)) {}

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
    HMENU menu = nullptr;
    // For a child window the menu argument of window creation means a control id, so a child frame
    // gets no menu.
    if (lpszMenuName && !(dwStyle & WS_CHILD))
        menu = ::LoadMenu(AfxGetResourceHandle(), lpszMenuName);
    // rectDefault leaves position and size to the window system.
    const bool byDefault = rect.left == CW_USEDEFAULT;
    const int width = byDefault ? CW_USEDEFAULT : rect.right - rect.left;
    const int height = byDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
    const BOOL created = CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, width, height,
                                  pParentWnd ? pParentWnd->m_hWnd : nullptr, menu, pContext);
    if (!created && menu)
        ::DestroyMenu(menu);
    return created;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    const CString title = commandStringLine(nIDResource, 0);
    HINSTANCE resources = AfxGetResourceHandle();
    // One resource id names the title string, the accelerator table and the menu. A table that is
    // already loaded is kept.
    if (!m_hAccelTable)
        m_hAccelTable = ::LoadAccelerators(resources, MAKEINTRESOURCE(nIDResource));
    // The menu is looked up first, so a frame whose id has no menu resource is created without
    // one.
    const bool hasMenu = lyra::findMenu(resources, nIDResource) != nullptr;
    return Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd,
                  hasMenu ? MAKEINTRESOURCE(nIDResource) : nullptr, 0, pContext);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_3DFACE + 1)));
    // CreateView tests this style to decide whether the view needs a border of its own.
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

// Last step of the window's life. After DestroyWindow the frame object may be gone, so callers
// must not touch its members.
void CFrameWnd::PostNcDestroy() { delete this; }

// ---- creation ------------------------------------------------------------------------------

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    // The view has to exist before RecalcLayout, which gives it the space the bars leave.
    // Answering -1 makes the window creation fail.
    if (!OnCreateClient(lpcs, context))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    // A frame without a context or a view class is valid: creation succeeds with an empty client
    // area.
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    ASSERT(pContext && pContext->m_pNewViewClass);
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    auto* view = DYNAMIC_DOWNCAST(CWnd, object);
    if (!view) {
        // Reached when the class made nothing or made an object that is no window; deleting null
        // does no harm.
        delete object;
        return nullptr;
    }
    // The frame's client edge frames the view; the view has no border of
    // its own then.
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (!(GetExStyle() & WS_EX_CLIENTEDGE))
        style |= WS_BORDER;
    // A failed creation ends the view object through its PostNcDestroy.
    if (!view->Create(nullptr, nullptr, style, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    return view;
}

void CFrameWnd::OnDestroy() {
    // Floating frames are owned windows and go with this one; the bars that
    // are left forget their site.
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        bar->m_pDockSite = nullptr;
    }
    m_listControlBars.RemoveAll();
    // Focus changes and commands arriving during the teardown now bypass the view, since
    // OnSetFocus and OnCmdMsg test this pointer.
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

void CFrameWnd::OnClose() {
    CWinThread* thread = AfxGetThread();
    // Both values are read before DestroyWindow, because that call can delete this object through
    // PostNcDestroy. The comparison would be too late afterwards.
    const bool mainWindow = thread && thread->m_pMainWnd == this;
    DestroyWindow();
    if (mainWindow) {
        thread->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
}

// ---- the view ---------------------------------------------------------------------------------

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* old = m_pViewActive;
    if (pViewNew == old)
        return;
    // While the old view hears that it is losing activation the frame has no active view. The new
    // one is recorded before it is notified, so GetActiveDocument already answers for it inside
    // its handler.
    m_pViewActive = nullptr;
    if (bNotify && old)
        old->OnActivateView(FALSE, pViewNew, old);
    m_pViewActive = pViewNew;
    if (bNotify && pViewNew) {
        pViewNew->OnActivateView(TRUE, pViewNew, old);
    }
}

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible) {
    if (!m_pViewActive) {
        // Chosen without a notification, because the view is told further down, once it has had
        // WM_INITIALUPDATE and the frame is shown.
        if (auto* view = DYNAMIC_DOWNCAST(CView, CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))))
            SetActiveView(view, FALSE);
    }
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    if (bMakeVisible) {
        ActivateFrame();
        // Calls the view directly: SetActiveView would return early, as this view is already the
        // active one.
        if (m_pViewActive)
            m_pViewActive->OnActivateView(TRUE, m_pViewActive, m_pViewActive);
    }
    RecalcLayout();
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // -1 leaves the choice to the frame. A visible window keeps its current size and state with
    // SW_SHOW, where SW_SHOWNORMAL would restore a maximized one.
    if (nCmdShow == -1)
        nCmdShow = IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL;
    ShowWindow(nCmdShow);
    if (!(GetStyle() & WS_CHILD))
        BringWindowToTop();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    // Hands the keyboard to the view. Without an active view, or with one whose window is gone,
    // the frame keeps the default handling.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

// ---- layout -------------------------------------------------------------------------------------

void CFrameWnd::RecalcLayout(BOOL) {
    // Moving the bars can send messages that ask for a layout again, such as WM_RECALCPARENT. The
    // flag turns such nested calls into no-ops.
    if (m_bInRecalcLayout || !m_hWnd)
        return;
    m_bInRecalcLayout = TRUE;
    // Cleared before the bars move, so a DelayRecalcLayout made during the layout survives until
    // the next idle update.
    m_bDelayedLayout = FALSE;
    // The id range 0 to 0xFFFF takes in the frame's child bars; the pane AFX_IDW_PANE_FIRST gets
    // the rectangle they leave.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::DelayRecalcLayout(BOOL) { m_bDelayedLayout = TRUE; }

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A minimized frame has no useful client area, so the bars keep their places until it is
    // restored.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

LRESULT CFrameWnd::OnRecalcParent(WPARAM, LPARAM) {
    RecalcLayout();
    return 0;
}

// ---- idle updates ---------------------------------------------------------------------------------

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    // Several delayed requests since the last idle time end in this single layout.
    if (m_bDelayedLayout)
        RecalcLayout();
    // Docked bars are descendants; floating ones sit in frames of their own
    // and hear it from here too.
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, wParam, 0, TRUE);
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        // Bars inside this window were reached by the broadcast above, and the test keeps them
        // from getting the message twice.
        if (bar->m_hWnd && !::IsChild(m_hWnd, bar->m_hWnd))
            bar->SendMessage(WM_IDLEUPDATECMDUI, wParam, 0);
    }
    return 0;
}

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu) {
    if (bSysMenu || !pMenu)
        return;
    // One CCmdUI is reused for the whole menu. Its index, id and sub-menu describe the current
    // item, so m_pSubMenu must be null again before an ordinary command is updated.
    CCmdUI state;
    state.m_pMenu = pMenu;
    state.m_nIndexMax = pMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0)
            continue; // a separator
        // GetMenuItemID answers -1 for an item that opens a sub-menu.
        if (state.m_nID == static_cast<UINT>(-1)) {
            state.m_pSubMenu = pMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
            // A sub-menu item follows the sub-menu's first command.
            if (!state.m_pSubMenu || (state.m_nID = state.m_pSubMenu->GetMenuItemID(0)) == 0 ||
                state.m_nID == static_cast<UINT>(-1)) {
                state.m_pSubMenu = nullptr;
                continue;
            }
            // FALSE keeps the sub-menu item enabled when its first command has no handler; the
            // TRUE used for ordinary items greys those without one.
            state.DoUpdate(this, FALSE);
            state.m_pSubMenu = nullptr;
            continue;
        }
        state.m_pSubMenu = nullptr;
        state.DoUpdate(this, TRUE);
    }
}

// ---- the message bar -------------------------------------------------------------------------------

CWnd* CFrameWnd::GetMessageBar() {
    HWND bar = ::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR);
    // Null when the frame has no status bar. OnSetMessageString then shows nothing but still
    // records the ids.
    return bar ? CWnd::FromHandle(bar) : nullptr;
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const { rMessage = commandStringLine(nID, 0); }

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    const UINT last = m_nIDLastMessage;
    UINT id = static_cast<UINT>(wParam);
    // While context help is running, the idle text is replaced by the help prompt, so a closing
    // menu does not wipe the prompt out.
    if (id == AFX_IDS_IDLEMESSAGE && m_bHelpMode)
        id = AFX_IDS_HELPMODEMESSAGE;
    CWnd* bar = GetMessageBar();
    if (bar) {
        // A text in lParam wins over the id, an id without a text loads the string's first line,
        // and neither clears the bar.
        if (lParam) {
            bar->SetWindowText(reinterpret_cast<LPCSTR>(lParam));
        } else if (id) {
            CString message;
            GetMessageString(id, message);
            bar->SetWindowText(message);
        } else {
            bar->SetWindowText("");
        }
    }
    m_nIDLastMessage = id;
    // OnMenuSelect compares against this id, so staying on one item does not set the same text
    // again. The return value is the id shown before.
    m_nIDTracking = id;
    return static_cast<LRESULT>(last);
}

void CFrameWnd::SetMessageText(LPCSTR lpszText) {
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID, 0); }

LRESULT CFrameWnd::OnMenuSelect(WPARAM wParam, LPARAM lParam) {
    const UINT item = LOWORD(wParam);
    const UINT flags = HIWORD(wParam);
    UINT id;
    // Must be tested first: 0xFFFF also contains the MF_SEPARATOR and MF_POPUP bits, so the next
    // branch would take a closing menu for a separator and blank the bar instead of restoring the
    // idle text.
    if (flags == 0xFFFF && lParam == 0)
        id = AFX_IDS_IDLEMESSAGE; // the menu closed
    else if (flags & (MF_SEPARATOR | MF_POPUP))
        id = 0;
    else
        id = item;
    if (id != m_nIDTracking)
        SendMessage(WM_SETMESSAGESTRING, id, 0);
    return 0;
}

// ---- commands ----------------------------------------------------------------------------------------

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // While the help cursor is up a command asks for its help instead.
    if (m_bHelpMode && nCode == CN_COMMAND && !pHandlerInfo && nID != ID_CONTEXT_HELP) {
        m_bHelpMode = FALSE;
        WinHelp(HID_BASE_COMMAND + nID);
        return TRUE;
    }
    // The first target that handles the command ends the search, so a view can override the frame,
    // and the frame the application.
    if (CView* view = m_pViewActive; view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return FALSE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // A matched accelerator becomes a command for this frame, and TRUE tells the message loop not
    // to dispatch the key as well.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable &&
        ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->code == TTN_NEEDTEXT && OnToolTipText(static_cast<UINT>(header->idFrom), header, pResult))
        return TRUE;
    return CWnd::OnNotify(wParam, lParam, pResult);
}

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    auto* info = reinterpret_cast<NMTTDISPINFO*>(pNMHDR);
    UINT id = static_cast<UINT>(pNMHDR->idFrom);
    // A tool that is a window names its control by its handle.
    if (info->uFlags & TTF_IDISHWND)
        id = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(pNMHDR->idFrom)));
    // No control is named, so the notification goes on to the base class.
    if (id == 0)
        return FALSE;
    const CString tip = commandStringLine(id, 1);
    // Cuts a long tip to the size of szText and terminates it. A command without a string gets an
    // empty tip and still counts as answered.
    std::snprintf(info->szText, sizeof info->szText, "%s", static_cast<LPCSTR>(tip));
    if (pResult)
        *pResult = 0;
    return TRUE;
}

// ---- context help --------------------------------------------------------------------------------------

void CFrameWnd::WinHelp(DWORD_PTR, UINT) {}

void CFrameWnd::OnUpdateContextHelp(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bHelpMode); }

void CFrameWnd::OnContextHelp() {
    if (m_bHelpMode)
        return;
    m_bHelpMode = TRUE;
    SendMessage(WM_SETMESSAGESTRING, AFX_IDS_HELPMODEMESSAGE, 0);
    const DWORD context = RunContextHelpLoop();
    // Must come before the idle message, which OnSetMessageString would otherwise turn back into
    // the help prompt.
    m_bHelpMode = FALSE;
    SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
    if (context)
        WinHelp(context);
}

DWORD CFrameWnd::RunContextHelpLoop() {
    // Another window of this thread is already tracking the mouse, so help does not start; 0 means
    // no topic.
    if (::GetCapture())
        return 0;
    ::SetCapture(m_hWnd);
    const HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_HELP));
    DWORD context = 0;
    bool done = false;
    // Losing the capture to another window also ends the loop, with no topic chosen.
    while (!done && ::GetCapture() == m_hWnd) {
        MSG msg;
        // GetMessage has taken WM_QUIT out of the queue, so it is posted again for the outer
        // message loop to see.
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        switch (msg.message) {
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN: {
            // Help on what is under the click: the window's own answer to
            // WM_HELPHITTEST, else its control id.
            HWND hit = ::WindowFromPoint(msg.pt);
            if (hit && (hit == m_hWnd || ::IsChild(m_hWnd, hit))) {
                // Climbs from the clicked window to the frame and stops at the first answer. A
                // child with id 1001 that does not answer the hit test yields HID_BASE_CONTROL +
                // 1001. The frame is asked too, but its own id is not used.
                for (HWND h = hit; h && !context; h = h == m_hWnd ? nullptr : ::GetParent(h)) {
                    // Converted anew for each window, since the hit test is sent in that window's
                    // client coordinates.
                    POINT client = msg.pt;
                    ::ScreenToClient(h, &client);
                    context = static_cast<DWORD>(::SendMessage(
                        h, WM_HELPHITTEST, 0, MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y))));
                    if (!context && h != m_hWnd && ::GetDlgCtrlID(h) != 0)
                        context = HID_BASE_CONTROL + static_cast<DWORD>(::GetDlgCtrlID(h));
                }
            }
            done = true;
            break;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (msg.wParam == VK_ESCAPE)
                done = true;
            break;
        case WM_RBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            done = true;
            break;
        // Input that chooses nothing is dropped, so windows under the help cursor do not react to
        // it. Other messages, such as painting and timers, are dispatched as usual.
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
            break;
        default:
            ::DispatchMessage(&msg);
            break;
        }
    }
    // If another window took the capture, it is left with that window.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    ::SetCursor(previous);
    return context;
}

// ---- control bars ------------------------------------------------------------------------------------------

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
    for (const DockSide& side : kDockSides) {
        // A side that already has its dock bar is skipped, so a second call can add further sides
        // without making duplicates.
        if (!(dwDockStyle & side.align) || FindDockBar(side.id))
            continue;
        auto* dockBar = new CDockBar(FALSE);
        // No pointer to the dock bar is kept here: it is found again by its control id and left to
        // delete itself with its window.
        dockBar->m_bAutoDelete = TRUE;
        if (!dockBar->Create(this, WS_CHILD | WS_VISIBLE | side.align, side.id))
            AfxThrowResourceException();
    }
}

CDockBar* CFrameWnd::FindDockBar(UINT nDockBarID) const {
    return DYNAMIC_DOWNCAST(CDockBar, CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(nDockBarID))));
}

CDockBar* CFrameWnd::CanDockInto(DWORD dwDockStyle) const {
    for (const DockSide& side : kDockSides)
        if (dwDockStyle & side.align)
            if (CDockBar* bar = FindDockBar(side.id))
                return bar;
    return nullptr;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
    // Id 0 means any side the bar allows, with the first existing dock bar in kDockSides order
    // chosen.
    CDockBar* dockBar = nDockBarID ? FindDockBar(nDockBarID) : CanDockInto(pBar->m_dwDockStyle);
    ASSERT(dockBar != nullptr); // EnableDocking on both the frame and the bar first
    DockControlBar(pBar, dockBar, lpRect);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
    if (!pDockBar)
        pDockBar = CanDockInto(pBar->m_dwDockStyle);
    // No dock bar exists on a side the bar allows, so the bar stays where it is.
    if (!pDockBar)
        return;
    pDockBar->DockControlBar(pBar, lpRect);
    RecalcLayout();
}

void CFrameWnd::ReDockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
    if (!pDockBar)
        pDockBar = CanDockInto(pBar->m_dwDockStyle);
    if (!pDockBar)
        return;
    pDockBar->DockControlBar(pBar, lpRect);
    RecalcLayout();
}

CMiniDockFrameWnd* CFrameWnd::CreateFloatingFrame(DWORD dwStyle) {
    CObject* object = m_pFloatingFrameClass->CreateObject();
    auto* frame = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, object);
    // Both failures throw, so callers such as FloatControlBar can use the result without a null
    // test.
    if (!frame) {
        delete object;
        AfxThrowMemoryException();
    }
    if (!frame->Create(this, dwStyle))
        AfxThrowResourceException();
    return frame;
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
    // The orientation must match too; otherwise the bar needs a new floating frame with the other
    // alignment.
    if (CDockBar* dockBar = pBar->m_pDockBar; pBar->m_pDockSite && dockBar && dockBar->m_bFloating &&
                                              dockBar->GetDockedCount() == 1 &&
                                              (dwStyle & dockBar->m_dwStyle & CBRS_ALIGN_ANY)) {
        // Alone in a floating frame of the right orientation: only move it.
        CWnd* frame = dockBar->GetParent();
        frame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        static_cast<CFrameWnd*>(frame)->RecalcLayout(TRUE);
        frame->UpdateWindow();
        return;
    }
    // A bar that sizes itself dynamically floats horizontally at first: a request with
    // CBRS_ALIGN_LEFT is changed to CBRS_ALIGN_TOP before the frame is made.
    if (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) {
        dwStyle |= CBRS_SIZE_DYNAMIC;
        if (dwStyle & CBRS_ORIENT_VERT) {
            dwStyle &= ~CBRS_ALIGN_ANY;
            dwStyle |= CBRS_ALIGN_TOP;
        }
    }
    CMiniDockFrameWnd* frame = CreateFloatingFrame(dwStyle);
    frame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The bar moves in and the frame is laid out before it is shown, so it appears at its final
    // size. A hidden bar leaves its new frame hidden as well.
    frame->m_wndDockBar.DockControlBar(pBar);
    frame->RecalcLayout(TRUE);
    if (pBar->GetStyle() & WS_VISIBLE) {
        frame->ShowWindow(SW_SHOWNA);
        frame->UpdateWindow();
    }
    // Closes the gap the bar may have left in this frame.
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
    if (bDelay) {
        // Just notes the wish; the layout follows in OnIdleUpdateCmdUI.
        pBar->DelayShow(bShow);
        DelayRecalcLayout();
        return;
    }
    // Cancels an earlier delayed request, which could otherwise undo this change later.
    pBar->m_nPendingShow = 0;
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    if (pBar->IsFloating()) {
        if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, pBar->GetDockingFrame())) {
            // A floating bar sits in its own small frame, which has to fit itself to the bar
            // before this frame is laid out.
            frame->RecalcLayout();
            if (bShow)
                frame->ShowWindow(SW_SHOWNA);
        }
    }
    RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
    // Searches the register rather than the child windows, because a floating bar is not a child
    // of this frame. Bars without a window are skipped.
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (bar->m_hWnd && static_cast<UINT>(bar->GetDlgCtrlID()) == nID)
            return bar;
    }
    return nullptr;
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
    CControlBar* bar = GetControlBar(nID);
    if (!bar)
        return FALSE;
    ShowControlBar(bar, !(bar->GetStyle() & WS_VISIBLE), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    CControlBar* bar = GetControlBar(pCmdUI->m_nID);
    if (!bar) {
        // Leaves the menu item to other handlers when this frame has no such bar.
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
}

// ---- dock states ---------------------------------------------------------------------------------------------

void CFrameWnd::GetDockState(CDockState& state) const {
    state.Clear();
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (!bar->m_hWnd)
            continue;
        auto* info = new CControlBarInfo;
        info->m_nBarID = static_cast<UINT>(bar->GetDlgCtrlID());
        info->m_bVisible = (bar->GetStyle() & WS_VISIBLE) != 0;
        info->m_bFloating = bar->IsFloating();
        info->m_bHorz = bar->IsHorizontal();
        info->m_bDockBar = bar->IsDockBar();
        info->m_nMRUWidth = static_cast<UINT>(bar->m_nMRUWidth);
        CRect rect;
        if (info->m_bFloating) {
            // Floating positions are stored in screen coordinates, as FloatControlBar expects
            // them; docked ones are relative to the parent's client area.
            bar->GetDockingFrame()->GetWindowRect(&rect);
        } else {
            bar->GetWindowRect(&rect);
            if (CWnd* parent = bar->GetParent())
                parent->ScreenToClient(&rect);
        }
        info->m_pointPos = rect.TopLeft();
        if (bar->m_pDockContext) {
            info->m_bDocking = TRUE;
            info->m_uMRUDockID = bar->m_pDockContext->m_uMRUDockID;
            info->m_rectMRUDockPos = bar->m_pDockContext->m_rectMRUDockPos;
            info->m_dwMRUFloatStyle = bar->m_pDockContext->m_dwMRUFloatStyle;
            info->m_ptMRUFloatPos = bar->m_pDockContext->m_ptMRUFloatPos;
        }
        // Records the rows of a docked dock bar. A null entry separates rows and is stored as 0,
        // so null, bar 10, hidden bar 11, null becomes 0, 10, 11 with kHiddenBarFlag, 0.
        if (auto* dockBar = DYNAMIC_DOWNCAST(CDockBar, bar); dockBar && !dockBar->m_bFloating) {
            for (INT_PTR i = 0; i < dockBar->m_arrBars.GetSize(); ++i) {
                auto* docked = static_cast<CControlBar*>(dockBar->m_arrBars[i]);
                DWORD id = docked ? static_cast<DWORD>(docked->GetDlgCtrlID()) : 0;
                if (docked && !(docked->GetStyle() & WS_VISIBLE))
                    id |= CControlBarInfo::kHiddenBarFlag;
                info->m_arrBarID.Add(id);
            }
        }
        state.m_arrBarInfo.Add(info);
    }
}

void CFrameWnd::SetDockState(const CDockState& state) {
    // Dock bars first give their rows back; then each bar goes where it was.
    for (INT_PTR i = 0; i < state.m_arrBarInfo.GetSize(); ++i) {
        const auto* info = static_cast<const CControlBarInfo*>(state.m_arrBarInfo[i]);
        CControlBar* bar = GetControlBar(info->m_nBarID);
        // A saved bar that no longer exists is passed over. Dock bars wait for the second loop,
        // which runs once the floating bars are placed.
        if (!bar || bar->IsDockBar())
            continue;
        if (bar->m_pDockContext && info->m_bDocking) {
            bar->m_pDockContext->m_uMRUDockID = info->m_uMRUDockID;
            bar->m_pDockContext->m_rectMRUDockPos = info->m_rectMRUDockPos;
            bar->m_pDockContext->m_dwMRUFloatStyle = info->m_dwMRUFloatStyle;
            bar->m_pDockContext->m_ptMRUFloatPos = info->m_ptMRUFloatPos;
        }
        bar->m_nMRUWidth = static_cast<int>(info->m_nMRUWidth);
        if (info->m_bFloating) {
            // Only the orientation was saved, so it is turned back into an alignment: top for
            // horizontal, left for vertical.
            FloatControlBar(bar, info->m_pointPos, info->m_bHorz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
        }
        bar->ShowWindow(info->m_bVisible ? SW_SHOWNA : SW_HIDE);
    }
    for (INT_PTR i = 0; i < state.m_arrBarInfo.GetSize(); ++i) {
        const auto* info = static_cast<const CControlBarInfo*>(state.m_arrBarInfo[i]);
        CDockBar* dockBar = info->m_bDockBar ? FindDockBar(info->m_nBarID) : nullptr;
        if (!dockBar)
            continue;
        // The bars of each row, in order, at their old places.
        bool newRow = true;
        for (INT_PTR j = 0; j < info->m_arrBarID.GetSize(); ++j) {
            // The hidden flag is masked off to get the control id; visibility was already restored
            // in the first loop.
            const DWORD id = info->m_arrBarID[j] & ~CControlBarInfo::kHiddenBarFlag;
            // A zero opens a new row: 0, 10, 11, 0, 12 puts bars 10 and 11 in one row and 12 in
            // the next. Repeated zeros add no empty rows.
            if (id == 0) {
                newRow = true;
                continue;
            }
            CControlBar* bar = GetControlBar(id);
            // newRow keeps its value here, so if the first bar of a row is missing, the next one
            // found still starts that row.
            if (!bar || bar->IsDockBar())
                continue;
            dockBar->DockControlBar(bar);
            // DockControlBar gave it a row of its own; join the row before.
            dockBar->RemoveControlBar(bar);
            bar->m_pDockBar = dockBar;
            dockBar->AddBar(bar, newRow);
            newRow = false;
        }
    }
    RecalcLayout();
}

void CFrameWnd::SaveBarState(LPCSTR lpszProfileName) const {
    CDockState state;
    GetDockState(state);
    state.SaveState(lpszProfileName);
}

// Bars are matched by control id, so they must be created, and docking enabled, before this is
// called.
void CFrameWnd::LoadBarState(LPCSTR lpszProfileName) {
    CDockState state;
    state.LoadState(lpszProfileName);
    SetDockState(state);
}
