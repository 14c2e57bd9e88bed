#pragma once
// CDocument: data that views show. The document keeps the list of its views
// and tells them of changes (UpdateAllViews); it tracks whether it was
// modified since it was last saved or loaded.

#include "platform/afx/CCmdTarget.h"
#include "platform/afx/CString.h"
#include "platform/afx/collections/CPtrList.h"

class CSyncObject;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)

public:
    CDocument();
    // Detaches the views that are still attached.
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR title);

    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL modified = TRUE);

    // The view list, in the order views were added.
    virtual POSITION GetFirstViewPosition() const;
    virtual CView* GetNextView(POSITION& pos) const;
    // Both change the list holding GetViewListLock, when there is one.
    void AddView(CView* view);
    void RemoveView(CView* view);
    // The lock a document that walks its views on another thread keeps: held
    // while the list changes. The base has none (null): its views come, go
    // and are walked on one thread.
    virtual CSyncObject* GetViewListLock();
    // Calls OnUpdate of every view but sender, in list order.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

    // Clears the document's data; the base does nothing.
    virtual void DeleteContents();
    virtual BOOL OnNewDocument();
    // Detaches every view, clears the data, and deletes the document when
    // auto-delete is on.
    virtual void OnCloseDocument();
    // After a view was added or removed: with auto-delete on, a document
    // whose last view went closes itself.
    virtual void OnChangedViewList();

    // Whether the document deletes itself when closed or when its last view
    // goes. Documents whose life the COM reference count decides turn it off.
    BOOL m_bAutoDelete = TRUE;

protected:
    // The last release closes the document (OnCloseDocument). With
    // auto-delete off the derived class deletes the object afterwards.
    void OnFinalRelease() override;

    CString m_strTitle;
    BOOL m_bModified = FALSE;
    CPtrList m_viewList;
};
