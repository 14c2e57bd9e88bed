/*
 * Drives CDocument through small views and documents that record what happens to them in a shared
 * Log or in counters owned by the test. The tests cover who hears of an update, how a document and
 * its views let go of each other whichever is destroyed first, when a document deletes itself, and
 * how the view list's lock and the change notice are ordered. Stack documents that get views turn
 * m_bAutoDelete off, since losing the last view would otherwise delete an object that was not made
 * with new.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/CDocument.h"
#include "platform/afx/CSyncObject.h"
#include "platform/afx/CView.h"

namespace {

struct Log {
    std::vector<std::string> lines;
};

class CTestView : public CView {
public:
    CTestView(const char* name, Log* log) : name(name), log(log) {}
    // Logs one line per update, with a suffix for each pointer that is not null: view a, told of
    // hint 2 by another view, writes "a:2:sent".
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override {
        log->lines.push_back(name + ":" + std::to_string(hint) + (sender ? ":sent" : "") +
                             (hintObject ? ":object" : ""));
    }
    BOOL PostMessage(UINT, WPARAM, LPARAM) override { return FALSE; }

    std::string name;
    Log* log;
};

class CTestDoc : public CDocument {
public:
    explicit CTestDoc(int* deleted) : deleted(deleted) {}
    ~CTestDoc() override { ++*deleted; }
    void DeleteContents() override { ++cleared; }
    // Points at a counter of the test, which can still be read once the document is gone.
    int* deleted;
    int cleared = 0;
};

} // namespace

TEST(Document, UpdateAllViewsSkipsTheSenderAndKeepsListOrder) {
    int deleted = 0;
    Log log;
    CTestDoc doc(&deleted);
    doc.m_bAutoDelete = FALSE;
    // Declared after doc and so destroyed before it: each view can still take itself off the list
    // of a living document.
    CTestView a("a", &log), b("b", &log), c("c", &log);
    doc.AddView(&a);
    doc.AddView(&b);
    doc.AddView(&c);
    EXPECT_EQ(b.GetDocument(), &doc);
    CObject* hint = &a;
    doc.UpdateAllViews(nullptr, 1, hint);
    doc.UpdateAllViews(&b, 2);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a:1:object", "b:1:object", "c:1:object", "a:2:sent", "c:2:sent"}));
}

TEST(Document, ViewsDetachOnEitherSideGoing) {
    int deleted = 0;
    Log log;
    // Declared outside the inner scope so that it outlives the document.
    CTestView kept("kept", &log);
    {
        CTestDoc doc(&deleted);
        doc.m_bAutoDelete = FALSE;
        {
            CTestView shortLived("short", &log);
            doc.AddView(&shortLived);
            doc.AddView(&kept);
        } // the view's destructor removes it from the document
        POSITION pos = doc.GetFirstViewPosition();
        // GetNextView also moves pos on, so a null pos after one call shows that kept is the only
        // view left.
        EXPECT_EQ(doc.GetNextView(pos), &kept);
        EXPECT_EQ(pos, nullptr);
    }
    EXPECT_EQ(kept.GetDocument(), nullptr); // and the document's releases its views
}

TEST(Document, AutoDeleteDecidesWhetherTheLastViewOrFinalReleaseDeletes) {
    Log log;
    int deleted = 0;
    // Made with new because it will delete itself; the test must not delete it as well.
    auto* autoDoc = new CTestDoc(&deleted);
    {
        CTestView v("v", &log);
        autoDoc->AddView(&v);
    } // last view gone: an auto-delete document closes and deletes itself
    EXPECT_EQ(deleted, 1);

    deleted = 0;
    auto* comDoc = new CTestDoc(&deleted);
    comDoc->m_bAutoDelete = FALSE;
    CTestView v("v", &log);
    comDoc->AddView(&v);
    comDoc->RemoveView(&v);
    EXPECT_EQ(deleted, 0);
    comDoc->AddView(&v);
    comDoc->InternalRelease(); // final release closes: views detached, data cleared, no delete
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(comDoc->cleared, 1);
    EXPECT_EQ(v.GetDocument(), nullptr);
    delete comDoc;
    EXPECT_EQ(deleted, 1);
}

TEST(Document, ModifiedFlag) {
    int deleted = 0;
    CTestDoc doc(&deleted);
    EXPECT_FALSE(doc.IsModified());
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.IsModified());
    doc.OnNewDocument();
    EXPECT_FALSE(doc.IsModified());
}

namespace {

// A lock that writes its steps into the log, and a document that keeps it.
class CLoggingLock : public CSyncObject {
public:
    explicit CLoggingLock(Log* log) : log(log) {}
    BOOL Lock(DWORD) override {
        log->lines.push_back("lock");
        return TRUE;
    }
    BOOL Unlock() override {
        log->lines.push_back("unlock");
        return TRUE;
    }
    Log* log;
};

class CLockedDoc : public CDocument {
public:
    explicit CLockedDoc(Log* log) : lock(log), log(log) {}
    CSyncObject* GetViewListLock() override { return &lock; }
    void OnChangedViewList() override {
        int views = 0;
        for (POSITION pos = GetFirstViewPosition(); pos; GetNextView(pos))
            ++views;
        log->lines.push_back("changed:" + std::to_string(views));
        // In MFC the base version closes an auto-delete document that has lost its last view, so
        // members are used before this call and not after it.
        CDocument::OnChangedViewList();
    }
    CLoggingLock lock;
    Log* log;
};

} // namespace

TEST(Document, TheViewListChangesUnderTheDocumentsLockAndIsAnnouncedAfterIt) {
    Log log;
    CLockedDoc doc(&log);
    doc.m_bAutoDelete = FALSE;
    CTestView a("a", &log), b("b", &log);
    doc.AddView(&a);
    doc.AddView(&b);
    doc.RemoveView(&a);
    doc.OnCloseDocument(); // detaches b the same way
    // Each change gives lock, unlock and then the new count: 1 and 2 for the two adds, 1 once a is
    // removed, 0 when closing detaches b.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"lock", "unlock", "changed:1", "lock", "unlock", "changed:2", "lock",
                                                   "unlock", "changed:1", "lock", "unlock", "changed:0"}));
    EXPECT_EQ(b.GetDocument(), nullptr);
}
