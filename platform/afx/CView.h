#pragma once
// CView: a window that shows a document, in a frame. A view is attached to at
// most one document (the creation context's, at WM_CREATE), which hands it
// change hints through OnUpdate; OnInitialUpdate is its first look, when the
// frame's initial update sends WM_INITIALUPDATE. Commands reach the view
// from its frame when it is the active view; what the view does not take
// goes on to its document.
//
// Documents post to their views only through PostMessage, which is virtual
// here, so a view without a window (in tests) can answer it itself; a view
// with a window posts to it. A view made by its frame is deleted when its
// window goes.

#include "platform/afx/window/CWnd.h"

class CDC;
class CDocument;
class CFrameWnd;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)

public:
    // Detaches the view from its document.
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // A change of the document; the base repaints the window.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    // The view's first look at its document: OnUpdate(null, 0, null).
    virtual void OnInitialUpdate();
    // Posts to the view's window; FALSE when it has none or the queue
    // refused it. Safe to call from any thread.
    virtual BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The view became (bActivate) or stopped being its frame's active view.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

protected:
    CView() = default;
    DECLARE_MESSAGE_MAP()

    // Draws the document; the base draws nothing.
    virtual void OnDraw(CDC* pDC);
    // Sets up the device context for drawing (scroll origins); the base
    // leaves it as it is.
    virtual void OnPrepareDC(CDC* pDC);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    // Draws through OnPrepareDC and OnDraw.
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
