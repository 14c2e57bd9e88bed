/*
 * Times the shortcut key dialog in two situations: being opened and painted for the first time,
 * and answering a click on another genre. Both use one shared Strumline, built on first use, which
 * holds the application object, the command source and the command table. open fills the dialog's
 * genres from that table before creating its window. Messages are pumped and the desktop is
 * composed by direct calls, so a pass ends with the finished picture.
 */
#include <benchmark/benchmark.h>

#include "chord/resources/StrumlineResources.h"
#include "framework/shortcut/CShortcutKeyDlg.h"
#include "framework/shortcut/ShortcutKeyIds.h"
#include "platform/afx/AfxModuleState.h"
#include "platform/afx/CWinApp.h"
#include "platform/win32/Windows.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace {

void pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// The chord palette's resources and its table as a first run makes it.
struct Strumline {
    // The members are constructed before this body runs, so the CWinApp already exists when the
    // resource handle is set. The resources are registered under the same handle from which the
    // command source is then made.
    Strumline() {
        lyra::setManualClock(true);
        lyra::registerResources(module(), lyra::Language::Japanese,
                                strumline::StrumlineResources(lyra::Language::Japanese));
        AfxSetResourceHandle(module());
        source = strumline::StrumlineCommandSource(module());
        BuildCommandTable(table, source, nullptr, TRUE);
    }
    // The address of a static serves as a handle that no other object in the process shares. It is
    // a key for looking up resources and does not point to a loaded module.
    static HMODULE module() {
        static int anchor;
        return reinterpret_cast<HMODULE>(&anchor);
    }
    CWinApp app{"Shortcut Key Bench"};
    CommandTableSource source{};
    CAccelTable table;
};

Strumline& strumline() {
    static Strumline s;
    return s;
}

// What the Shortcut Key command does before the dialog runs, and the
// dialog made, filled and painted once.
void open(CShortcutKeyDlg& dialog) {
    Strumline& s = strumline();
    s.table.CopyGenresTo(dialog.GetWorkingGenres());
    // The working genres start as a copy of the table's and are built with FALSE. The default
    // genres get TRUE, the flag the constructor uses for a first run's table.
    BuildCommandTable(s.table, s.source, &dialog.GetWorkingGenres(), FALSE);
    BuildCommandTable(s.table, s.source, &dialog.GetDefaultGenres(), TRUE);
    dialog.Create(IDD_SHORTCUT_KEY);
    dialog.ShowWindow(SW_SHOW);
    pump();
    lyra::Desktop::instance().compose();
}

void BM_OpenAndPaintShortcutKeyDialog(benchmark::State& state) {
    // Builds the shared object now, so that its cost does not fall into the first timed pass.
    strumline();
    for (auto _ : state) {
        CShortcutKeyDlg dialog(nullptr, Strumline::module());
        open(dialog);
        benchmark::DoNotOptimize(dialog.m_hWnd);
        state.PauseTiming();
        dialog.DestroyWindow();
        // Handles what destroying the window left in the queue while the timing is paused, so it
        // is not counted in the next pass.
        pump();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAndPaintShortcutKeyDialog)->Unit(benchmark::kMicrosecond);

// A click on another genre: LBN_SELCHANGE, the command list emptied and
// refilled, and the repaint. It alternates between "入力" (26 commands) and
// "ノートパレット" (34).
void BM_SelectAnotherGenre(benchmark::State& state) {
    strumline();
    CShortcutKeyDlg dialog(nullptr, Strumline::module());
    open(dialog);
    HWND list = GetDlgItem(dialog.m_hWnd, IDC_SK_GENRES);
    POINT points[2];
    const int genres[2] = {8, 9};
    for (int i = 0; i < 2; ++i) {
        RECT r{};
        // The rectangle is in the list's client coordinates, while the click is injected in screen
        // coordinates, hence the conversion. The points are computed once and hold as long as the
        // list does not scroll and the dialog does not move.
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(genres[i]), reinterpret_cast<LPARAM>(&r));
        points[i] = POINT{r.left + 4, (r.top + r.bottom) / 2};
        ClientToScreen(list, &points[i]);
    }
    HWND commands = GetDlgItem(dialog.m_hWnd, IDC_SK_COMMANDS);
    int n = 0;
    for (auto _ : state) {
        // Passes click rows 8, 9, 8, 9 and so on, so from the second pass on each click changes
        // the selection.
        lyra::injectClick(points[n++ & 1]);
        pump();
        lyra::Desktop::instance().compose();
    }
    // Counted after the last click, so the figure depends on whether the number of passes was odd
    // or even.
    state.counters["rows"] = static_cast<double>(SendMessage(commands, LVM_GETITEMCOUNT, 0, 0));
    dialog.DestroyWindow();
    pump();
}
BENCHMARK(BM_SelectAnotherGenre)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
