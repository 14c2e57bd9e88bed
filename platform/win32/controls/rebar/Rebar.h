#pragma once
// The rebar ("ReBarWindow32"): bands in rows across the top of a window,
// each with an optional gripper, title and child window. Bands keep their
// order; a band starts a new row with RBBS_BREAK or when the row's minimum
// widths would not fit. The last band of a row takes what is left of the
// width; bands shrink from the right to their minimum when a row is
// crowded. Dragging a gripper moves the band's left edge (the band before it
// grows or shrinks); dragging it below the bar gives it a row of its own.
// When the bar's height changes the rebar takes the new height and sends
// RBN_HEIGHTCHANGE; each child is placed after an RBN_CHILDSIZE. WM_COMMAND
// and WM_NOTIFY from the children go on to the rebar's parent.

#include <string>
#include <vector>

#include "platform/win32/CommCtrl.h"

namespace lyra {

struct Band {
    UINT style = 0;
    HWND child = nullptr;
    UINT cxMinChild = 0;
    UINT cyMinChild = 0;
    UINT cx = 0; // the width asked for
    UINT id = 0;
    UINT cyChild = 0;
    UINT cyMaxChild = 0;
    UINT cyIntegral = 0;
    UINT cxIdeal = 0;
    UINT cxHeader = 0; // 0: computed
    LPARAM lParam = 0;
    std::string text;
    int image = -1;
    COLORREF fore = CLR_DEFAULT;
    COLORREF back = CLR_DEFAULT;
    HBITMAP background = nullptr;

    // Laid out:
    RECT rect{};
    int row = 0;
    bool gripper = false;
    int header = 0;
};

struct Rebar {
    HWND hwnd = nullptr;
    HWND notify = nullptr;
    std::vector<Band> bands;
    std::vector<int> rowHeights;
    int height = 0; // of all rows and the borders between them
    HFONT font = nullptr;
    HIMAGELIST images = nullptr;
    COLORREF background = CLR_DEFAULT;
    COLORREF textColor = CLR_DEFAULT;
    bool laying = false;
    // A gripper drag.
    int dragBand = -1;
    POINT dragStart{};
    UINT dragPreviousCx = 0;

    DWORD style() const;
    bool bandBorders() const { return (style() & RBS_BANDBORDERS) != 0; }
};

constexpr int kGripperWidth = 10; // the gripper and its margins at a band's left
constexpr int kHeaderMargin = 4;  // a band's left margin without a gripper
constexpr int kChildEdge = 2;     // above and below a child with RBBS_CHILDEDGE
constexpr int kBandBorder = 2;    // the etched line between bands and between rows
constexpr int kRightMargin = 2;   // between a child and its band's right edge
constexpr int kMinBandHeight = 4;

// Band widths and rows for the current client width; places the children,
// and takes a new height (RBN_HEIGHTCHANGE) when the rows changed it.
void layoutRebar(Rebar& rb);
// The smallest width of a band: header, minimum child width, margins.
int minimumWidth(const Rebar& rb, const Band& band);
// The band whose rectangle holds the point, or -1.
int bandAt(const Rebar& rb, POINT pt);

void paintRebar(Rebar& rb, HDC dc, const RECT& update);

ATOM registerRebarClass();

} // namespace lyra
