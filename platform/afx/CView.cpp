/*
 * Ties a window to its document and its frame for as long as it lives. OnCreate attaches it to the
 * document in the creation context, painting goes through OnPrepareDC and then OnDraw, and a mouse
 * click makes it the frame's active view. On the way out OnDestroy gives up that role, and
 * PostNcDestroy deletes the object, whose destructor leaves the document.
 */
#include "platform/afx/CView.h"

#include "platform/afx/AfxPriv.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/frame/CCreateContext.h"
#include "platform/afx/frame/CFrameWnd.h"
#include "platform/afx/gdi/CPaintDC.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_MOUSEACTIVATE()
    ON_WM_PAINT()
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()
// clang-format on

CView::~CView() {
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {
    if (m_hWnd)
        Invalidate(TRUE);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

BOOL CView::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_hWnd ? ::PostMessage(m_hWnd, message, wParam, lParam) : FALSE;
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
    // The focus follows the active view while its window is the active one.
    if (bActivate && pActivateView == this && m_hWnd) {
        // Without this check, activating a view inside a background window would move the focus
        // there.
        HWND top = ::GetAncestor(m_hWnd, GA_ROOT);
        if (top && top == ::GetActiveWindow())
            SetFocus();
    }
}

void CView::OnDraw(CDC*) {}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnPrepareDC(CDC*) {}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    // A class brush may be a system colour index plus one; the one keeps colour 0 apart from a
    // null brush.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
    if (cs.style & WS_BORDER) {
        cs.style &= ~static_cast<LONG>(WS_BORDER);
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    return TRUE;
}

// The object must come from new, and nothing may touch it after this call.
void CView::PostNcDestroy() { delete this; }

int CView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    // A view made without a context or document is still created, just unattached.
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    // Done before the window goes, so the frame does not keep a pointer to a deleted view.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    const int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // A click that does not activate the window leaves the frame's active view as it was.
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT)
        return result;
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetActiveView(this);
    return result;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}
