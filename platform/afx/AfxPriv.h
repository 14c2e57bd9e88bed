#pragma once
// The messages the class library's windows send each other.

#include "platform/win32/WinUser.h"

// A frame asks each child bar for its part of the client area; lParam is an
// AFX_SIZEPARENTPARAMS*. A bar takes its part from rect and, unless
// hDWP is null (a query), moves itself there.
constexpr UINT WM_SIZEPARENT = 0x0361;
// The message bar shows: wParam a string id (0: lParam is the text).
constexpr UINT WM_SETMESSAGESTRING = 0x0362;
// Time to update the command states of the bars (wParam: disable items
// without a handler).
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
// A view's first look at its document.
constexpr UINT WM_INITIALUPDATE = 0x0364;
constexpr UINT WM_COMMANDHELP = 0x0365;
constexpr UINT WM_HELPHITTEST = 0x0366;
constexpr UINT WM_EXITHELPMODE = 0x0367;
// A bar changed size: its frame lays itself out again.
constexpr UINT WM_RECALCPARENT = 0x0368;
constexpr UINT WM_SIZECHILD = 0x0369;
constexpr UINT WM_KICKIDLE = 0x036A;
// To a floating frame: wParam the FS_* flags of its main frame's state.
constexpr UINT WM_FLOATSTATUS = 0x036D;

struct AFX_SIZEPARENTPARAMS {
    // Non-null: the bars move themselves; null: only the sizes are asked for.
    void* hDWP;
    RECT rect;      // what is left, parent client coordinates
    SIZE sizeTotal; // the bars' total size so far
    BOOL bStretch;  // bars take the whole width (or height)
};
