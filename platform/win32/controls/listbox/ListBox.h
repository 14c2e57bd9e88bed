#pragma once
// The list box ("ListBox") with single selection, and the same list as the
// pop-up of a drop-down combo box ("ComboLBox"). Items keep their text and
// an item datum; LBS_SORT places added strings by listBoxOrder.

#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/WinUser.h"

namespace lyra {

struct ListItem {
    std::string text;
    ULONG_PTR data = 0;
};

struct ListBoxState {
    std::vector<ListItem> items;
    int cur = -1; // the selected item, which is also the focus item
    int top = 0;  // first item shown
    int itemHeight = 0;
    bool fixedItemHeight = false; // LB_SETITEMHEIGHT was given
    int extent = 0;               // LB_SETHORIZONTALEXTENT
    int xOffset = 0;              // pixels scrolled to the left
    HFONT font = nullptr;
    bool focused = false;
    bool tracking = false; // the left button selects
    int curAtPress = -1;
    bool redraw = true;
    bool wantVScroll = false; // created with WS_VSCROLL / WS_HSCROLL
    bool wantHScroll = false;
    HWND combo = nullptr; // the combo box this list drops down for
};

// The ordering of sorted lists: byte-wise UTF-8, which is Unicode code point
// order, after folding the ASCII letters to lower case. So "apple" and
// "Apple" tie, space and punctuation below "0", digits below letters, and
// Japanese after all Latin text (hiragana, katakana, kanji, then full- and
// half-width forms). Answers < 0, 0 or > 0.
int listBoxOrder(std::string_view a, std::string_view b);

ATOM registerListBoxClass();
ATOM registerComboListClass();

// What a combo box's list tells its combo box.
constexpr UINT kComboListChoose = WM_USER + 0x7F0; // wParam: the item clicked
constexpr UINT kComboListCancel = WM_USER + 0x7F1; // a click outside the list

// Painting (ListBoxPaint.cpp).
RECT listItemRect(HWND hwnd, const ListBoxState& s, int index);
void paintListBox(HWND hwnd, const ListBoxState& s, HDC dc, const RECT& update);

} // namespace lyra
