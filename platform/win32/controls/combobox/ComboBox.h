#pragma once
// The drop-down list combo box ("ComboBox", CBS_DROPDOWNLIST): a selection
// field with a button, and a "ComboLBox" pop-up on the desktop that holds
// the items. CBS_DROPDOWN and CBS_SIMPLE boxes behave as drop-down lists.

#include "platform/win32/WinUser.h"

namespace lyra {

struct ComboBoxState {
    HWND list = nullptr; // the pop-up list, which keeps the items
    HFONT font = nullptr;
    int fieldHeight = 0;
    int droppedHeight = 0; // what creation asked beyond the field
    int droppedWidth = 0;
    bool dropped = false;
    int chosen = -1; // the selection while the list shows the mouse's item
    bool focused = false;
};

ATOM registerComboBoxClass();

// Painting (ComboBoxPaint.cpp).
RECT comboButtonRect(HWND hwnd);
void paintComboBox(HWND hwnd, const ComboBoxState& s, HDC dc);

} // namespace lyra
