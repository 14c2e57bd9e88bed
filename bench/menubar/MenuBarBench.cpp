/*
 * Times a menu bar's drop-down on a real window: opening and closing it, and moving its highlight
 * with the Down key. Both benchmarks share one page, built on first use with its resources,
 * window, key table and bar, in that order. Opening a popup brings WM_INITMENUPOPUP to the page,
 * which updates the items and writes their key texts from the table. Each benchmark closes its
 * menus and empties the message queue before it ends, so the next one finds the page as it was
 * after set-up.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "framework/FrameworkIds.h"
#include "framework/accel/CAccelTable.h"
#include "framework/accel/MenuKeyTexts.h"
#include "framework/menubar/CMenuBar.h"
#include "framework/resources/PageResources.h"
#include "platform/afx/AfxModuleState.h"
#include "platform/afx/MessageMap.h"
#include "platform/afx/menu/CMenu.h"
#include "platform/afx/window/CCmdUI.h"
#include "platform/win32/Windows.h"
#include "platform/win32/message/Clock.h"
#include "platform/win32/resource/Resources.h"

namespace {

// A File menu of eight commands around a separator, like the chord page's
// biggest popup.
constexpr lyra::MenuItemResource kBefore[] = {
    {0, "&File", 0, MF_POPUP},
    {1, "&Open Chord File...", 33001},
    {1, "&Save Chord File...", 33002},
    {1, "&Record Chord\tAlt+R", 33003},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "Note &Palette", 33004},
    {1, "&Channel...", 33005},
    {1, "&Tuning", 33006},
    {1, "&Monitor", 33007},
};
// In the MFC form, the text before the line break is the prompt and the text after it the tooltip.
constexpr lyra::StringResource kStrings[] = {
    {33001, "Open a chord file\nOpen"},
    {33002, "Save the chords\nSave"},
};
// With FVIRTKEY the 'R' is a virtual key code; with FALT the entry is Alt+R for 33003, the key
// that the Record Chord item's text also names.
constexpr lyra::AcceleratorEntry kKeys[] = {{FVIRTKEY | FNOINVERT | FALT, 'R', 33003}};
constexpr lyra::AcceleratorResource kTables[] = {{IDR_ACCEL_DEFAULT_KEYS, kKeys}};

class BenchPage : public CWnd {
public:
    CMenuBar bar;
    CAccelTable keys;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL) {
        // Does by hand what an MFC frame window does for its popups: DoUpdate is called for one
        // position after another through the same CCmdUI.
        CCmdUI state;
        state.m_pMenu = pPopupMenu;
        state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
        for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
            state.m_nID = pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
            // A separator has ID 0 and an item that opens a submenu has -1, seen here as
            // 0xFFFFFFFF; neither is a command to update.
            if (state.m_nID != 0 && state.m_nID != 0xFFFFFFFF)
                state.DoUpdate(this, TRUE);
        }
        // Runs after the updates, so that an item text set by one of them could not wipe out its
        // key text.
        ShowKeyTextsInMenu(pPopupMenu->m_hMenu, keys);
    }
    // Empty on purpose: its entry in the message map gives 33001 to 33007 a handler, which keeps
    // the update above from greying them.
    afx_msg void OnCommandRange(UINT) {}
};

BEGIN_MESSAGE_MAP(BenchPage, CWnd)
ON_WM_INITMENUPOPUP()
ON_COMMAND_RANGE(33001, 33007, OnCommandRange)
END_MESSAGE_MAP()

void pump() {
    // PeekMessage does not wait, so this returns as soon as the queue is empty.
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

BenchPage& page() {
    // Only the address of this variable matters: it serves as a module handle that nothing else in
    // the process shares.
    static int module = 0;
    static const lyra::PageResources resources(
        {kStrings}, lyra::BuildPageMenu(lyra::Language::English, {kBefore, {}, {}, {}, "&About..."}), kTables);
    static std::unique_ptr<BenchPage> p = [] {
        lyra::setManualClock(true);
        HMODULE handle = reinterpret_cast<HMODULE>(&module);
        // Registering the resources and making their module the current one must come before
        // LoadMenu and the bar's Create, which look their IDs up there.
        lyra::registerResources(handle, lyra::Language::English, resources.Set());
        AfxSetResourceHandle(handle);
        auto made = std::make_unique<BenchPage>();
        made->CreateEx(0, nullptr, "page", WS_POPUP | WS_VISIBLE, 100, 100, 500, 300, nullptr, nullptr);
        CMenu menu;
        menu.LoadMenu(IDR_ACCEL_MENU);
        made->keys.AddMenuCommands(menu.m_hMenu);
        made->keys.ApplyDefaultKeys(IDR_ACCEL_DEFAULT_KEYS);
        made->bar.Create(made.get(), IDR_MENUBAR_TEMPLATE, IDR_ACCEL_MENU);
        // Handles the messages left by creating the window and the bar here, so they do not fall
        // into the first timed iteration.
        pump();
        return made;
    }();
    return *p;
}

// Copy of the popup, WM_INITMENUPOPUP with the key texts, measuring,
// placing, the window and its first paint, then closing.
void BM_OpenDropDown(benchmark::State& state) {
    BenchPage& p = page();
    for (auto _ : state) {
        p.bar.OpenDropDown(0, 0);
        p.bar.CloseMenus();
    }
    // Messages still queued after the loop are dispatched outside the timing.
    pump();
}
BENCHMARK(BM_OpenDropDown)->Unit(benchmark::kMicrosecond);

// One Down key in the open drop-down: the old and new items redrawn and the
// prompt sent.
void BM_MoveHighlight(benchmark::State& state) {
    BenchPage& p = page();
    // Opened once, outside the timing; the loop sends its keys to this same menu without resetting
    // the highlight. The pointer is not used after CloseMenus.
    p.bar.OpenDropDown(0, 0);
    CMenuWnd* menu = p.bar.GetDropDown();
    for (auto _ : state)
        menu->HandleKey(VK_DOWN);
    p.bar.CloseMenus();
    pump();
}
BENCHMARK(BM_MoveHighlight)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
