#pragma once
// The list view ("SysListView32") in report view: a header row of columns,
// rows of items with sub-items, one selected and focused item at a time,
// and vertical and horizontal scrolling.

#include <string>
#include <vector>

#include "platform/win32/CommCtrl.h"

namespace lyra {

struct ListColumn {
    std::string text;
    int width = 0;
    int fmt = LVCFMT_LEFT;
};

struct ListRow {
    std::vector<std::string> texts; // column 0 is the item, the rest its sub-items
    LPARAM param = 0;
    UINT state = 0; // LVIS_*
};

struct ListViewState {
    std::vector<ListColumn> columns;
    std::vector<ListRow> rows;
    int top = 0;     // first row shown
    int xOffset = 0; // pixels scrolled to the left
    int rowHeight = 0;
    int headerHeight = 0;
    DWORD exStyle = 0; // LVS_EX_*
    HFONT font = nullptr;
    bool focused = false;
    int pressedRow = -1; // the row the left button went down on, for NM_CLICK
};

ATOM registerListViewClass();

// Geometry and painting (ListViewPaint.cpp).
int listViewHeaderHeight(HWND hwnd, const ListViewState& s);
RECT listViewRowRect(HWND hwnd, const ListViewState& s, int row); // the whole row, client coordinates
int listViewColumnLeft(const ListViewState& s, int column);       // from the row's left
void paintListView(HWND hwnd, const ListViewState& s, HDC dc, const RECT& update);

} // namespace lyra
