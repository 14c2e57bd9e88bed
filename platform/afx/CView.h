#pragma once
// CView: the base of the views of a document. A view is attached to at most
// one document, which hands it change hints through OnUpdate. Messages for
// the view's window are posted through PostMessage, which each view class
// answers (the window layer gives views real windows).

#include "platform/afx/CCmdTarget.h"

class CDocument;

class CView : public CCmdTarget {
    DECLARE_DYNAMIC(CView)

public:
    // Detaches the view from its document.
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // A change of the document; the base does nothing.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    // The view's first look at its document: OnUpdate(null, 0, null).
    virtual void OnInitialUpdate();
    // Posts a message to the view's window; FALSE when it has none or the
    // queue refused it. Safe to call from any thread.
    virtual BOOL PostMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    CView() = default;

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
