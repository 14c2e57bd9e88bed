#pragma once
// The up-down control ("msctls_updown32"): two arrow buttons that step a
// position within a range, alone or with a buddy window beside it whose text
// shows the position (UDS_SETBUDDYINT). Each step is first offered to the
// parent as UDN_DELTAPOS, which may refuse it (a non-zero answer) or change
// its size, then reported with WM_VSCROLL (WM_HSCROLL with UDS_HORZ) and
// SB_THUMBPOSITION; releasing the button or key sends SB_ENDSCROLL. A held
// button repeats on the clock, faster as the acceleration table says. With
// UDS_ARROWKEYS the Up and Down keys step it, in the buddy or in the control.
// As on the system, a new control's range runs from 100 down to 0 until one
// is set.

#include <string>
#include <vector>

#include "platform/win32/CommCtrl.h"

namespace lyra {

struct UpDown {
    HWND hwnd = nullptr;
    HWND notify = nullptr;
    HWND buddy = nullptr;
    int minimum = 100;
    int maximum = 0;
    int position = 0;
    int base = 10;
    std::vector<UDACCEL> accel{{0, 1}, {2, 5}, {5, 20}};
    // The arrow held down: +1 toward the maximum, -1 toward the minimum, 0 none.
    int held = 0;
    bool heldByKey = false;
    bool inside = false; // the mouse is over the held arrow
    DWORD heldSince = 0;

    DWORD style() const;
    bool horizontal() const { return (style() & UDS_HORZ) != 0; }
};

// The position as the buddy shows it: thousands grouped unless UDS_NOTHOUSANDS.
std::string formatPosition(const UpDown& ud, int position);
// The buddy's text as a position; false when it is none.
bool parsePosition(const UpDown& ud, const std::string& text, int& position);

// The arrow's half of the control: +1 (up, or right with UDS_HORZ), -1 the other.
RECT arrowRect(const UpDown& ud, int direction);

void paintUpDown(UpDown& ud, HDC dc);

ATOM registerUpDownClass();

} // namespace lyra
