#pragma once
// The floating frame of a CTbBarFrm's bars. With the caption flag set it is
// the usual tool window with a small caption and a system menu that offers
// "hide" for close; with the flag clear it has a thin border only and is
// shown at once.

#include "platform/afx/bars/CMiniDockFrameWnd.h"

class CTbMiniDockFrameWnd : public CMiniDockFrameWnd {
    DECLARE_DYNCREATE(CTbMiniDockFrameWnd)

public:
    // The window styles by caption flag and dynamic sizing.
    static constexpr DWORD kCaptionStyle = 0x80C82100;
    static constexpr DWORD kBorderStyle = 0x90802900;
    static constexpr DWORD kBorderDynamicStyle = 0x90802100;
    static DWORD StyleFor(DWORD dwBarStyle, BOOL caption);

    CTbMiniDockFrameWnd() = default;

    // dwBarStyle: the bars' style (alignment, CBRS_SIZE_DYNAMIC,
    // CBRS_FLOAT_MULTI).
    virtual BOOL Create(CWnd* pParent, DWORD dwBarStyle, BOOL caption);
    BOOL Create(CWnd* pParent, DWORD dwBarStyle) override { return Create(pParent, dwBarStyle, TRUE); }

protected:
    DECLARE_MESSAGE_MAP()
};
