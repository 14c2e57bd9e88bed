#pragma once
// CMiniFrameWnd: a frame with a small caption (a tool window), for palettes
// and floating bars. The MFS_* bits sit in the window style's low word.

#include "platform/afx/frame/CFrameWnd.h"

constexpr DWORD MFS_SYNCACTIVE = 0x0100;   // its caption looks active while its owner is
constexpr DWORD MFS_4THICKFRAME = 0x0200;  // a frame without corner handles
constexpr DWORD MFS_THICKFRAME = 0x0400;   // a sizing frame
constexpr DWORD MFS_MOVEFRAME = 0x0800;    // moved by its frame as well as its caption
constexpr DWORD MFS_BLOCKSYSMENU = 0x2000; // the caption's system menu box does not open

class CMiniFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMiniFrameWnd)

public:
    CMiniFrameWnd();
    ~CMiniFrameWnd() override;

    // A popup owned by pParentWnd's top-level window.
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd = nullptr, UINT nID = 0);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The window rectangle around a client rectangle for a style.
    static void CalcBorders(LPRECT lpClientRect, DWORD dwStyle = WS_THICKFRAME | WS_CAPTION, DWORD dwExStyle = 0);
};
