/*
 * Links a document and its views in both directions: the list entry and the view's m_pDocument are
 * set and cleared together, under the view-list lock when there is one. Each change then calls
 * OnChangedViewList, and with auto-delete on, an empty list leads through OnCloseDocument to
 * deletion. After RemoveView a caller therefore can't assume that the document still exists.
 */
#include "platform/afx/CDocument.h"

#include "platform/afx/CSyncObject.h"
#include "platform/afx/CView.h"

namespace {

// Holds the document's view-list lock for a scope, when it has one.
class ViewListGuard {
public:
    explicit ViewListGuard(CSyncObject* lock) : m_pLock(lock) {
        if (m_pLock)
            m_pLock->Lock();
    }
    ~ViewListGuard() {
        if (m_pLock)
            m_pLock->Unlock();
    }
    ViewListGuard(const ViewListGuard&) = delete;
    ViewListGuard& operator=(const ViewListGuard&) = delete;

private:
    CSyncObject* m_pLock;
};

} // namespace

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::CDocument() = default;

// Clears the back pointers directly instead of calling RemoveView, whose OnChangedViewList could
// start a close in the middle of destruction.
CDocument::~CDocument() {
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;)
        static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
    m_viewList.RemoveAll();
}

void CDocument::SetTitle(LPCSTR title) { m_strTitle = title; }

BOOL CDocument::IsModified() { return m_bModified; }

void CDocument::SetModifiedFlag(BOOL modified) { m_bModified = modified; }

POSITION CDocument::GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }

CView* CDocument::GetNextView(POSITION& pos) const { return static_cast<CView*>(m_viewList.GetNext(pos)); }

void CDocument::AddView(CView* view) {
    ASSERT(view != nullptr);
    ASSERT(view->m_pDocument == nullptr);
    {
        ViewListGuard guard(GetViewListLock());
        ASSERT(m_viewList.Find(view) == nullptr);
        m_viewList.AddTail(view);
        view->m_pDocument = this;
    }
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view) {
    ASSERT(view != nullptr);
    ASSERT(view->m_pDocument == this);
    {
        ViewListGuard guard(GetViewListLock());
        POSITION pos = m_viewList.Find(view);
        ASSERT(pos != nullptr);
        m_viewList.RemoveAt(pos);
        view->m_pDocument = nullptr;
    }
    // The guard's scope has ended by now: this call may delete the document, and with it a lock
    // that the guard would still have to release.
    OnChangedViewList();
}

CSyncObject* CDocument::GetViewListLock() { return nullptr; }

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        // GetNextView moves pos on before OnUpdate runs, so the walk no longer needs the current
        // view's entry.
        CView* view = GetNextView(pos);
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    // Comes after DeleteContents, so an override that marks the document modified while clearing
    // it still leaves a new document unmodified.
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument() {
    // Closing the views must not delete the document half-way.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    // Takes the head afresh each time, since RemoveView invalidates the entry. With two views, the
    // second RemoveView finds the list empty, and the cleared flag keeps OnChangedViewList from
    // entering this function again.
    while (!m_viewList.IsEmpty())
        RemoveView(static_cast<CView*>(m_viewList.GetHead()));
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

void CDocument::OnChangedViewList() {
    if (m_viewList.IsEmpty() && m_bAutoDelete)
        OnCloseDocument();
}

void CDocument::OnFinalRelease() { OnCloseDocument(); }
