#pragma once
// The toolbar ("ToolbarWindow32"): a row (or rows) of image buttons from an
// image list, separators that may hold child windows, check buttons and
// groups, hot tracking, WM_COMMAND to its parent on a click, and tooltips
// through a tooltip control that asks its parent for the texts.

#include <vector>

#include "platform/win32/CommCtrl.h"

namespace lyra {

struct Toolbar {
    HWND hwnd = nullptr;
    HWND notify = nullptr; // the parent, or the window TB_SETPARENT gave
    std::vector<TBBUTTON> buttons;
    std::vector<WORD> widths; // per button: 0 for the default width
    std::vector<RECT> rects;  // laid out by layoutToolbar
    int rows = 1;
    SIZE bitmapSize{16, 15};
    SIZE buttonSize{24, 22};
    int indent = 0;
    DWORD extendedStyle = 0;
    HIMAGELIST images = nullptr;
    bool ownImages = false;
    HWND tooltip = nullptr;
    bool ownTooltip = false;
    HFONT font = nullptr;
    int hot = -1;     // the button under the mouse (flat toolbars)
    int pressed = -1; // the button the mouse went down on, while captured

    DWORD style() const;
    bool flat() const { return (style() & TBSTYLE_FLAT) != 0; }
    // The top of the first row: below the divider unless CCS_NODIVIDER.
    int top() const { return (style() & CCS_NODIVIDER) ? 0 : 2; }
    int indexOfCommand(int command) const;
    // The default separator width when its iBitmap is 0.
    static constexpr int kSeparatorWidth = 8;
};

Toolbar* toolbarOf(HWND hwnd);

// Places every button (rects, rows), wrapping after TBSTATE_WRAP and, with
// TBSTYLE_WRAPABLE, where the next button would pass the client width. A
// wrapped separator adds its width (two thirds of it when not flat) as a gap
// between the rows and takes no place in its row.
void layoutToolbar(Toolbar& tb);
// Index of the button or separator containing the client point, or -1.
int toolbarItemAt(const Toolbar& tb, POINT pt);
// The size the buttons take: widest row, last row's bottom.
SIZE toolbarExtent(const Toolbar& tb);

void paintToolbar(Toolbar& tb, HDC dc, const RECT& update);

// Sizes, bitmap and buttons from a toolbar resource and the bitmap of the
// same id: bitmap size from the resource, buttons 7 pixels larger, images
// numbered over the buttons that are not separators.
BOOL loadToolbarResource(HWND toolbar, HMODULE module, UINT id);

ATOM registerToolbarClass();

} // namespace lyra
