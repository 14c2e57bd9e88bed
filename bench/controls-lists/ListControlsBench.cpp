/*
 * Times list boxes, list views and an edit field, all created inside one shared top-level window.
 * The fill benchmarks make a new control in each iteration, fill it with generated names, let it
 * paint, and destroy it with the timer stopped. The paint benchmarks fill a control once and then
 * repaint it in the loop. The edit benchmark types a character and removes it again, so its text
 * keeps the same length.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/Windows.h"
#include "platform/win32/message/Clock.h"

namespace {

// Returns as soon as the queue is empty, since PeekMessage does not wait. The paint messages of
// new controls are handled here.
void pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

HWND frame() {
    // Created on the first call and kept for all the benchmarks, because a window class can be
    // registered under one name only once.
    static HWND top = [] {
        lyra::setManualClock(true);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "BenchFrame";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
        RegisterClass(&wc);
        return CreateWindow("BenchFrame", "Lists", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                            nullptr, nullptr);
    }();
    return top;
}

// Names like the genre and command lists hold: English and Japanese, in no order.
const std::vector<std::string>& names(int count) {
    static std::vector<std::string> list = [] {
        std::vector<std::string> out;
        const char* stems[] = {"Chord ", "コード ", "Insert ", "挿入 ", "monitor ", "Zoom "};
        // The names are the same in every run: i = 2 takes stem 14 % 6 = 2 and number 15838 %
        // 1000, which gives "Insert 838". As 7919 and 1000 share no factor, each number from 0 to
        // 999 occurs once and no name is repeated.
        for (int i = 0; i < 1000; ++i)
            out.push_back(stems[(i * 7) % 6] + std::to_string((i * 7919) % 1000));
        return out;
    }();
    // All callers share this vector. A further call overwrites it, so a reference from an earlier
    // call must no longer be in use. The count may not exceed 1000.
    static std::vector<std::string> prefix;
    prefix.assign(list.begin(), list.begin() + count);
    return prefix;
}

HWND makeListBox(DWORD style) {
    return CreateWindow("ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | style, 10, 10, 200,
                        400, frame(), nullptr, nullptr, nullptr);
}

void fillListBox(HWND h, const std::vector<std::string>& items) {
    for (const std::string& s : items)
        SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
}

void BM_ListBoxFill1000(benchmark::State& state) {
    const auto& items = names(1000);
    // With argument 1 each new string has to be put in its sorted place; with 0 it goes to the
    // end.
    const DWORD style = state.range(0) ? LBS_SORT | LBS_NOTIFY : LBS_NOTIFY;
    for (auto _ : state) {
        HWND h = makeListBox(style);
        fillListBox(h, items);
        pump(); // the first paint of what shows
        // Destroying the control and clearing the queue are left out of the time.
        state.PauseTiming();
        DestroyWindow(h);
        pump();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListBoxFill1000)->Arg(0)->Arg(1)->ArgNames({"sorted"})->Unit(benchmark::kMicrosecond);

void BM_ListBoxPaint1000(benchmark::State& state) {
    HWND h = makeListBox(LBS_SORT | LBS_NOTIFY);
    fillListBox(h, names(1000));
    // Selecting item 500 scrolls it into view, so each repaint shows the middle of the list and
    // includes a selected row.
    SendMessage(h, LB_SETCURSEL, 500, 0);
    pump();
    for (auto _ : state) {
        InvalidateRect(h, nullptr, FALSE);
        UpdateWindow(h);
    }
    DestroyWindow(h);
    pump();
}
BENCHMARK(BM_ListBoxPaint1000)->Unit(benchmark::kMicrosecond);

HWND makeListView() {
    HWND h = CreateWindowEx(WS_EX_CLIENTEDGE, WC_LISTVIEW, "",
                            WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 220, 10, 400, 400,
                            frame(), nullptr, nullptr, nullptr);
    const char* captions[] = {"Command", "Key"};
    for (int c = 0; c < 2; ++c) {
        // The text field is not const because the same structure also serves for reading captions
        // back, hence the cast.
        LVCOLUMN col{LVCF_TEXT | LVCF_WIDTH, 0, c == 0 ? 260 : 130, const_cast<LPSTR>(captions[c]), 0, 0, 0, 0};
        SendMessage(h, LVM_INSERTCOLUMN, c, reinterpret_cast<LPARAM>(&col));
    }
    return h;
}

// The list does not sort, so item i stays at index i and its second column can be addressed by
// that number.
void fillListView(HWND h, const std::vector<std::string>& items) {
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        LVITEM item{LVIF_TEXT | LVIF_PARAM,
                    i,
                    0,
                    0,
                    0,
                    const_cast<LPSTR>(items[static_cast<std::size_t>(i)].c_str()),
                    0,
                    0,
                    i,
                    0};
        SendMessage(h, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        // Inserting creates the row with its first column only, so the second column's text needs
        // a message of its own. The same structure is used again for it.
        item.iSubItem = 1;
        item.pszText = const_cast<LPSTR>("Ctrl+Shift+Num 2");
        SendMessage(h, LVM_SETITEMTEXT, i, reinterpret_cast<LPARAM>(&item));
    }
}

void BM_ListViewFill200x2(benchmark::State& state) {
    const auto& items = names(200);
    for (auto _ : state) {
        HWND h = makeListView();
        fillListView(h, items);
        pump();
        state.PauseTiming();
        DestroyWindow(h);
        pump();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListViewFill200x2)->Unit(benchmark::kMicrosecond);

void BM_ListViewPaint200x2(benchmark::State& state) {
    HWND h = makeListView();
    fillListView(h, names(200));
    LVITEM sel{};
    // The mask names the bits that may change; with a mask of zero the message would change
    // nothing.
    sel.state = sel.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(h, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&sel));
    pump();
    for (auto _ : state) {
        // Marks the whole control as needing paint, and UpdateWindow() then has it painted at
        // once, without the queue.
        InvalidateRect(h, nullptr, FALSE);
        UpdateWindow(h);
    }
    DestroyWindow(h);
    pump();
}
BENCHMARK(BM_ListViewPaint200x2)->Unit(benchmark::kMicrosecond);

// One typed character in an edit that already holds a long line: the edit
// measures its text again and repaints.
void BM_EditTypeIntoLongText(benchmark::State& state) {
    // The argument is the length of the text. ES_AUTOHSCROLL lets the line run past the width of
    // 300 pixels.
    HWND h = CreateWindow("Edit", std::string(static_cast<std::size_t>(state.range(0)), 'm').c_str(),
                          WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 420, 300, 24, frame(), nullptr,
                          nullptr, nullptr);
    SetFocus(h);
    // An empty selection at the end puts the caret after the last character, where typing appends.
    SendMessage(h, EM_SETSEL, state.range(0), state.range(0));
    pump();
    for (auto _ : state) {
        SendMessage(h, WM_CHAR, 'x', 0);
        // The backspace restores the length, so every iteration starts from the same text. One
        // iteration therefore holds two edits.
        SendMessage(h, WM_CHAR, '\b', 0);
        UpdateWindow(h);
    }
    DestroyWindow(h);
    pump();
}
// The two lengths show how far the cost of a keystroke grows with the text already there.
BENCHMARK(BM_EditTypeIntoLongText)->Arg(100)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
