#pragma once
// Control bar styles (CBRS_*) and the flags of dynamic layout (LM_*).

#include "platform/win32/WinTypes.h"

// Where a bar sits and which borders it draws.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
constexpr DWORD CBRS_BORDER_3D = 0x0080;

// What the bar does.
constexpr DWORD CBRS_FLOATING = 0x0001;     // it is in a floating frame
constexpr DWORD CBRS_SIZE_FIXED = 0x0002;   // keeps its shape when floating
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004; // may be reshaped while floating
constexpr DWORD CBRS_HIDE_INPLACE = 0x0008;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;    // tooltips from the command strings
constexpr DWORD CBRS_FLYBY = 0x0020;       // the message bar shows the prompt of the button under the mouse
constexpr DWORD CBRS_FLOAT_MULTI = 0x0040; // shares a floating frame with other bars
constexpr DWORD CBRS_GRIPPER = 0x00400000; // a handle to drag the docked bar by

constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
constexpr DWORD CBRS_ORIENT_ANY = CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT;
constexpr DWORD CBRS_ALL = 0x0040FFFF;
constexpr DWORD CBRS_NOALIGN = 0x00000000;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// CControlBar::CalcDynamicLayout's flags.
constexpr DWORD LM_STRETCH = 0x01;  // as long as the frame (docked)
constexpr DWORD LM_HORZ = 0x02;     // horizontal, else vertical
constexpr DWORD LM_MRUWIDTH = 0x04; // the width it last had floating
constexpr DWORD LM_HORZDOCK = 0x08; // the size docked at the top or bottom
constexpr DWORD LM_VERTDOCK = 0x10; // the size docked at the left or right
constexpr DWORD LM_LENGTHY = 0x20;  // nLength is a height, else a width
constexpr DWORD LM_COMMIT = 0x40;   // remember the size as the floating one
