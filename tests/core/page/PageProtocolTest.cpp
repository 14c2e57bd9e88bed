// The page as the host sees it: IPropertyPage of both palettes' pages,
// created by their libraries' factories.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/com/OleString.h"
#include "platform/com/TaskMemory.h"
#include "support/PageHost.h"

namespace {

using lyra::test::PageHost;
using lyra::test::Palette;

constexpr int IDR_MENU_BAR_ID = 4015; // the menu bar's control id is its menu's

struct PaletteCase {
    Palette palette;
    SIZE defaultSize;
};

class PageProtocol : public testing::TestWithParam<PaletteCase> {};

INSTANTIATE_TEST_SUITE_P(BothPalettes, PageProtocol,
                         testing::Values(PaletteCase{Palette::Chord, {440, 430}},
                                         PaletteCase{Palette::Bend, {600, 400}}),
                         [](const auto& info) { return info.param.palette == Palette::Chord ? "Chord" : "Bend"; });

TEST_P(PageProtocol, RefusesWhatItsProtocolRefuses) {
    PageHost host(GetParam().palette);
    ASSERT_TRUE(host.loaded());
    IPropertyPage* page = host.page();
    RECT rect{0, 0, 300, 200};
    IUnknown* document[] = {host.document()};
    IUnknown* notADocument[] = {&host.site()};
    IUnknown* two[] = {host.document(), host.document()};

    struct Step {
        const char* what;
        std::function<HRESULT()> call;
        HRESULT expected;
    };
    const Step steps[] = {
        {"a site given", [&] { return page->SetPageSite(&host.site()); }, S_OK},
        {"a second site", [&] { return page->SetPageSite(&host.site()); }, E_UNEXPECTED},
        {"Activate before the document", [&] { return page->Activate(host.hostWindow(), &rect, FALSE); }, E_UNEXPECTED},
        {"two objects", [&] { return page->SetObjects(2, two); }, E_UNEXPECTED},
        {"an object that is no document", [&] { return page->SetObjects(1, notADocument); }, E_NOINTERFACE},
        {"the document", [&] { return page->SetObjects(1, document); }, S_OK},
        {"page information into nothing", [&] { return page->GetPageInfo(nullptr); }, E_POINTER},
        {"Activate", [&] { return page->Activate(host.hostWindow(), &rect, FALSE); }, S_OK},
        {"Activate on the window", [&] { return page->Activate(host.hostWindow(), &rect, TRUE); }, E_UNEXPECTED},
        {"Show minimized", [&] { return page->Show(SW_SHOWMINIMIZED); }, E_INVALIDARG},
        {"Show maximized", [&] { return page->Show(SW_SHOWMAXIMIZED); }, E_INVALIDARG},
        {"Show", [&] { return page->Show(SW_SHOW); }, S_OK},
        {"IsPageDirty", [&] { return page->IsPageDirty(); }, S_FALSE},
        {"Apply", [&] { return page->Apply(); }, S_OK},
        {"Deactivate", [&] { return page->Deactivate(); }, S_OK},
        {"Show without a window", [&] { return page->Show(SW_SHOW); }, E_UNEXPECTED},
        {"Move without a window", [&] { return page->Move(&rect); }, E_UNEXPECTED},
        {"no objects", [&] { return page->SetObjects(0, nullptr); }, S_OK},
        {"the site taken back", [&] { return page->SetPageSite(nullptr); }, S_OK},
        {"the site taken back twice", [&] { return page->SetPageSite(nullptr); }, E_UNEXPECTED},
    };
    for (const Step& step : steps)
        EXPECT_EQ(step.call(), step.expected) << step.what;
}

TEST_P(PageProtocol, ShowAcceptsOnlyHideShowNormalAndShowAndLeavesTheWindowAloneOtherwise) {
    PageHost host(GetParam().palette);
    ASSERT_EQ(host.open(), S_OK);
    HWND window = host.pageWindow();
    ASSERT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(host.page()->Show(SW_SHOWMINIMIZED), E_INVALIDARG);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(host.page()->Show(SW_HIDE), S_OK);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(host.page()->Show(SW_SHOWNORMAL), S_OK);
    EXPECT_TRUE(IsWindowVisible(window));

    RECT moved{10, 20, 310, 250};
    EXPECT_EQ(host.page()->Move(&moved), S_OK);
    RECT now{};
    GetWindowRect(window, &now);
    MapWindowPoints(nullptr, host.hostWindow(), reinterpret_cast<POINT*>(&now), 2);
    EXPECT_EQ(now.left, 10);
    EXPECT_EQ(now.top, 20);
    EXPECT_EQ(now.right, 310);
    EXPECT_EQ(now.bottom, 250);
}

TEST_P(PageProtocol, ActivateAfterDeactivateMakesANewWindowEachTime) {
    PageHost host(GetParam().palette);
    ASSERT_EQ(host.open(), S_OK);
    HWND first = host.pageWindow();
    ASSERT_NE(first, nullptr);
    // A child of the host's window, in the class library's frame style
    // without the extended styles that would give it an edge or a tab stop.
    EXPECT_EQ(GetParent(first), host.hostWindow());
    EXPECT_TRUE(GetWindowLong(first, GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(GetWindowLong(first, GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT), 0);
    EXPECT_NE(host.view(), nullptr);
    EXPECT_NE(host.child(IDR_MENU_BAR_ID), nullptr);

    ASSERT_EQ(host.deactivate(), S_OK);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(GetWindow(host.hostWindow(), GW_CHILD), nullptr) << "nothing of the page is left in the host window";

    ASSERT_EQ(host.activate(), S_OK);
    HWND second = host.pageWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(IsWindowVisible(second));
    EXPECT_NE(host.view(), nullptr);
    EXPECT_NE(host.child(IDR_MENU_BAR_ID), nullptr);
    ASSERT_EQ(host.close(), S_OK);
    EXPECT_FALSE(IsWindow(second));
}

TEST_P(PageProtocol, GivesItsPageInformationInTaskMemory) {
    PageHost host(GetParam().palette);
    ASSERT_TRUE(host.loaded());
    host.song().setTitle(u"Autumn ソング");
    IUnknown* document[] = {host.document()};
    ASSERT_EQ(host.page()->SetObjects(1, document), S_OK);

    const std::size_t before = lyra::taskMemoryStats().liveBlocks;
    PROPPAGEINFO info{};
    info.pszTitle = reinterpret_cast<LPOLESTR>(&info); // the page does not free what it is given
    ASSERT_EQ(host.page()->GetPageInfo(&info), S_OK);
    EXPECT_EQ(info.cb, 28u);
    EXPECT_EQ(lyra::oleToUtf8(info.pszTitle), "");
    EXPECT_EQ(lyra::oleToUtf8(info.pszDocString), "Autumn ソング");
    EXPECT_EQ(lyra::oleToUtf8(info.pszHelpFile), "");
    EXPECT_EQ(info.dwHelpContext, 3u);
    EXPECT_EQ(info.size.cx, GetParam().defaultSize.cx);
    EXPECT_EQ(info.size.cy, GetParam().defaultSize.cy);
    EXPECT_EQ(lyra::taskMemoryStats().liveBlocks, before + 3) << "three strings, and the host's names freed";
    CoTaskMemFree(info.pszTitle);
    CoTaskMemFree(info.pszDocString);
    CoTaskMemFree(info.pszHelpFile);

    // With a window, its size; when the host cannot name the song, no name.
    ASSERT_EQ(host.open(), S_OK);
    host.song().faults().failCall(lyra::host::HostMethod::GetNames);
    ASSERT_EQ(host.page()->GetPageInfo(&info), S_OK);
    RECT client{};
    GetClientRect(host.hostWindow(), &client);
    EXPECT_EQ(info.size.cx, client.right);
    EXPECT_EQ(info.size.cy, client.bottom);
    EXPECT_EQ(lyra::oleToUtf8(info.pszDocString), "");
    CoTaskMemFree(info.pszTitle);
    CoTaskMemFree(info.pszDocString);
    CoTaskMemFree(info.pszHelpFile);
    EXPECT_EQ(lyra::taskMemoryStats().liveBlocks, before);

    // Out of task memory for the second of its strings (after the host's
    // two names): nothing handed out, nothing left behind.
    lyra::failTaskMemoryAllocation(4);
    PROPPAGEINFO failed{};
    EXPECT_EQ(host.page()->GetPageInfo(&failed), E_OUTOFMEMORY);
    lyra::failTaskMemoryAllocation(0);
    EXPECT_EQ(lyra::taskMemoryStats().liveBlocks, before);
}

TEST_P(PageProtocol, ItsLastReleaseTakesTheWindowAndThePageWithIt) {
    PageHost host(GetParam().palette);
    ASSERT_EQ(host.open(), S_OK);
    HWND window = host.pageWindow();
    // The host lets go of the page while its window is open and the site
    // still held.
    host.releasePage();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetWindow(host.hostWindow(), GW_CHILD), nullptr);
    EXPECT_EQ(host.canUnloadNow(), S_FALSE) << "the document still lives";
    host.releaseDocument();
    EXPECT_EQ(host.canUnloadNow(), S_OK) << "no object of the library is left";
}

// A host may let go of the document before the page: the page keeps what it
// was given until it lets go itself, so its open window still shows the
// song and its last release still saves the document's state.
TEST_P(PageProtocol, TheDocumentLastsWhileThePageHoldsIt) {
    PageHost host(GetParam().palette);
    ASSERT_EQ(host.open(), S_OK);
    host.releaseDocument();
    ASSERT_TRUE(IsWindow(host.pageWindow()));
    RedrawWindow(host.pageWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    host.pump();
    EXPECT_EQ(host.canUnloadNow(), S_FALSE);
    host.releasePage();
    EXPECT_EQ(host.canUnloadNow(), S_OK) << "page and document are gone";
}

} // namespace
