#pragma once
// CBitmapButton: an owner-drawn button that shows one of up to four bitmaps
// for its state: up, down (pressed), focused and disabled; a missing one
// falls back to the up bitmap.

#include "platform/afx/controls/CButton.h"
#include "platform/afx/gdi/CGdiObject.h"

class CBitmapButton : public CButton {
    DECLARE_DYNAMIC(CBitmapButton)

public:
    // From the current module's resources; 0 leaves a state without its own.
    BOOL LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel = 0, UINT nIDBitmapResourceFocus = 0,
                     UINT nIDBitmapResourceDisabled = 0);
    // The button's window takes the size of the up bitmap.
    void SizeToContent();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;
};
