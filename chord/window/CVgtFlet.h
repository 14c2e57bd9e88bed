#pragma once
// CVgtFlet: the fretboard control. It subclasses the chord view's
// owner-drawn button 4056 and draws the voicing of the chord view's
// fretboard model on the neck picture: the background (bitmap 4007 while
// it has the focus, else 4008) and a dot (4009 through its mask 4010) on
// every sounding string, each through a device context of its own. In
// "Custom" a click sets the clicked string to the clicked fret, or mutes
// it when it already sounds there; the edit happens when the button goes up.

#include "chord/fretboard/Fretboard.h"
#include "platform/afx/controls/CBitmapButton.h"

namespace strumline {

class CVgtFlet : public CBitmapButton {
    DECLARE_DYNAMIC(CVgtFlet)

public:
    CVgtFlet() = default;

    // The model the control draws and edits; it belongs to the view.
    void SetBoard(Fretboard* board) { m_board = board; }
    Fretboard* GetBoard() const { return m_board; }
    // Bitmaps 4007 to 4010 from the current module's resources.
    BOOL LoadPictures();

    // Each gets the control's device context, draws and gives it back.
    void DrawBackground();
    void DrawDots();
    // Both, in that order: every redraw of the control.
    void Redraw();

    BOOL IsCapturing() const { return m_capturing; }
    BOOL HasFocusFlag() const { return m_focused; }

    // The view draws the control (WM_DRAWITEM goes to the view).
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnCaptureChanged(CWnd* pWnd);

private:
    Fretboard* m_board = nullptr;
    BOOL m_capturing = FALSE;
    BOOL m_focused = FALSE;
    CBitmap m_dot;
    CBitmap m_dotMask;
};

} // namespace strumline
