#pragma once
// CControlBarInfo: what a dock state keeps of one control bar: where it is
// (docked or floating, its position and orientation), whether it is shown,
// and where it was last docked and last floated, so that toggling finds the
// old places again. For a dock bar the record also lists the ids of the bars
// docked in it, row by row: 0 ends a row, and an id with kHiddenBarFlag is a
// hidden bar that keeps its place.

#include "platform/afx/collections/CDWordArray.h"
#include "platform/win32/WinTypes.h"

class CArchive;
class CControlBar;
class CDockState;

class CControlBarInfo {
public:
    static constexpr DWORD kHiddenBarFlag = 0x10000;

    CControlBarInfo();

    // The profile section "<profile>-Bar<index>".
    BOOL SaveState(LPCSTR profileName, int index);
    BOOL LoadState(LPCSTR profileName, int index, CDockState* state);
    // In the dock state's archive; the archive's failure flag tells whether
    // a load succeeded.
    void Serialize(CArchive& ar, CDockState* state);

    UINT m_nBarID = 0;
    BOOL m_bVisible = FALSE;
    BOOL m_bFloating = FALSE;
    BOOL m_bHorz = FALSE;
    BOOL m_bDockBar = FALSE;
    POINT m_pointPos{-1, -1}; // floating: the frame's screen position; docked: in the dock bar
    UINT m_nMRUWidth = 32767; // the last width a dynamically sized bar had while floating
    BOOL m_bDocking = FALSE;  // the remembered places below are set
    UINT m_uMRUDockID = 0;
    RECT m_rectMRUDockPos{};
    DWORD m_dwMRUFloatStyle = 0;
    POINT m_ptMRUFloatPos{-1, -1};
    CDWordArray m_arrBarID;
    CControlBar* m_pBar = nullptr; // while the state is applied to a frame
};
