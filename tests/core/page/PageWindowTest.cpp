// What CPlugPropPage does for the palettes' pages around their window: the
// document's snapshot kept while the window is gone, and the block list
// whose entries carry {track, block} pairs. A page of the test's own stands
// where a palette's page does, built from the core library itself.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/page/CPlugPropPage.h"
#include "platform/afx/CView.h"
#include "platform/afx/file/CArchive.h"
#include "platform/win32/Windows.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace {

// A document whose whole state is one number, so a restored snapshot shows.
class NumberDoc : public CPersistDoc {
public:
    LONG value = 0;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
};

// A view that shows the document and nothing else.
class EmptyView : public CView {
    DECLARE_DYNCREATE(EmptyView)
};
IMPLEMENT_DYNCREATE(EmptyView, CView)

// What a palette's page does with the shared operations; the block list is
// made as the chord page makes it.
class TestPage : public CPlugPropPage {
public:
    CPersistDoc* doc = nullptr;
    std::vector<std::pair<DWORD, DWORD>> selected;

    BOOL CreatePage(HWND parent, const RECT* rect) override {
        return CreatePageWindow(parent, rect, doc, RUNTIME_CLASS(EmptyView));
    }
    BOOL DestroyPage() override {
        DestroyPageWindow(doc);
        return TRUE;
    }
    CPersistDoc* GetPageDocument() override { return doc; }
    void OnBlockSelected(DWORD track, DWORD block) override { selected.emplace_back(track, block); }

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        if (CPlugPropPage::OnCreate(cs) == -1)
            return -1;
        return GetBlockList().Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(10, 10, 170, 200),
                                     this, IDC_BLOCK_LIST)
                   ? 0
                   : -1;
    }
};

BEGIN_MESSAGE_MAP(TestPage, CPlugPropPage)
ON_WM_CREATE()
END_MESSAGE_MAP()

void pump() {
    MSG msg;
    for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

class PageWindow : public testing::Test {
protected:
    void SetUp() override {
        lyra::setManualClock(true);
        host = CreateWindowEx(0, "Static", "host", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr, nullptr,
                              nullptr);
        ASSERT_NE(host, nullptr);
        page->doc = doc;
        propertyPage = static_cast<IPropertyPage*>(page->GetInterface(&IID_IPropertyPage));
        ASSERT_NE(propertyPage, nullptr);
    }
    void TearDown() override {
        propertyPage->Release(); // the last reference: window and page go
        doc->ExternalRelease();
        DestroyWindow(host);
        pump();
    }
    HRESULT activate() {
        RECT rect{0, 0, 400, 300};
        const HRESULT hr = propertyPage->Activate(host, &rect, FALSE);
        pump();
        return hr;
    }
    CComboBox& list() { return page->GetBlockList(); }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (int i = 0; i < list().GetCount(); ++i) {
            CString text;
            list().GetLBText(i, text);
            out.emplace_back(text.str());
        }
        return out;
    }

    HWND host = nullptr;
    NumberDoc* doc = new NumberDoc;
    TestPage* page = new TestPage;
    IPropertyPage* propertyPage = nullptr;
};

TEST_F(PageWindow, TheDocumentKeepsItsStateInTheSnapshotWhileTheWindowIsGone) {
    doc->value = 7;
    ASSERT_EQ(activate(), S_OK);
    EXPECT_EQ(doc->value, 7) << "an empty snapshot changes nothing";
    EXPECT_NE(doc->GetFirstViewPosition(), nullptr) << "the page's view shows the document";
    ASSERT_EQ(propertyPage->Deactivate(), S_OK);
    EXPECT_EQ(doc->GetFirstViewPosition(), nullptr) << "the view went with the window";
    EXPECT_EQ(doc->GetSnapshotLength(), sizeof(LONG));

    doc->value = 0;
    ASSERT_EQ(activate(), S_OK);
    EXPECT_EQ(doc->value, 7) << "the second window starts from the snapshot";
    doc->value = 9;
    ASSERT_EQ(propertyPage->Deactivate(), S_OK);
    doc->value = 0;
    ASSERT_EQ(activate(), S_OK);
    EXPECT_EQ(doc->value, 9);
}

TEST_F(PageWindow, AListedPairKeepsOneEntryItsPlaceAndTheSelection) {
    ASSERT_EQ(activate(), S_OK);
    ASSERT_NE(list().m_hWnd, nullptr);
    EXPECT_TRUE(page->AddBlockEntry("Block 1", 1, 10));
    EXPECT_TRUE(page->AddBlockEntry("Block 2", 1, 11));
    EXPECT_TRUE(page->AddBlockEntry("Block 1", 2, 10)) << "the same block handle on another track is another pair";
    list().SetCurSel(1);

    struct Case {
        const char* text;
        DWORD track, block;
        std::vector<std::string> expected;
        int selection;
    };
    const Case cases[] = {
        {"Verse", 1, 11, {"Block 1", "Verse", "Block 1"}, 1},      // the selected entry renamed in place
        {"Intro", 1, 10, {"Intro", "Verse", "Block 1"}, 1},        // another one, the selection stays
        {"Intro", 1, 10, {"Intro", "Verse", "Block 1"}, 1},        // the same text again
        {"Coda", 3, 12, {"Intro", "Verse", "Block 1", "Coda"}, 1}, // a new pair is added
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(page->AddBlockEntry(c.text, c.track, c.block)) << c.text;
        EXPECT_EQ(texts(), c.expected) << c.text;
        EXPECT_EQ(list().GetCurSel(), c.selection) << c.text;
    }

    page->ClearBlockList();
    EXPECT_EQ(list().GetCount(), 0);
    // Entries left in the list when the window goes are freed with it (the
    // leak checker of the sanitizer build would tell).
    EXPECT_TRUE(page->AddBlockEntry("Block 1", 1, 10));
}

TEST_F(PageWindow, ChoosingABlockTellsThePageItsPair) {
    ASSERT_EQ(activate(), S_OK);
    page->AddBlockEntry("Block 1", 1, 10);
    page->AddBlockEntry("Block 2", 1, 11);
    page->AddBlockEntry("Block 3", 4, 12);
    list().SetCurSel(0);
    // Over the view, as its band holds it above the chord page's view.
    SetWindowPos(list().m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    RECT box{};
    GetWindowRect(list().m_hWnd, &box);
    lyra::injectClick({(box.left + box.right) / 2, (box.top + box.bottom) / 2}); // opens the list
    pump();
    for (UINT key : {VK_DOWN, VK_DOWN, VK_RETURN}) {
        lyra::injectKeyPress(key);
        pump();
    }
    ASSERT_FALSE(page->selected.empty());
    EXPECT_EQ(page->selected.back(), std::make_pair(DWORD{4}, DWORD{12}));
    EXPECT_EQ(list().GetCurSel(), 2);
}

} // namespace
