#include "chord/window/CVgtFlet.h"

#include "chord/StrumlineIds.h"
#include "platform/afx/gdi/ScopedSelection.h"
#include "platform/win32/Windows.h"

namespace strumline {

IMPLEMENT_DYNAMIC(CVgtFlet, CBitmapButton)

BEGIN_MESSAGE_MAP(CVgtFlet, CBitmapButton)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_ERASEBKGND()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

BOOL CVgtFlet::LoadPictures() {
    if (!LoadBitmaps(IDB_NECK, 0, IDB_NECK_FOCUSED))
        return FALSE;
    return m_dot.LoadBitmap(IDB_DOT) && m_dotMask.LoadBitmap(IDB_DOT_MASK);
}

void CVgtFlet::DrawBackground() {
    if (!m_hWnd)
        return;
    CBitmap& neck = m_focused && m_bitmapFocus.m_hObject ? m_bitmapFocus : m_bitmap;
    if (!neck.m_hObject)
        return;
    CDC* dc = GetDC();
    if (!dc)
        return;
    CDC memory;
    if (memory.CreateCompatibleDC(dc)) {
        lyra::ScopedSelection picture(memory, &neck);
        dc->BitBlt(0, 0, Fretboard::kWidth, Fretboard::kHeight, &memory, 0, 0, SRCCOPY);
    }
    ReleaseDC(dc);
}

void CVgtFlet::DrawDots() {
    if (!m_hWnd || !m_board || !m_dot.m_hObject || !m_dotMask.m_hObject)
        return;
    CDC* dc = GetDC();
    if (!dc)
        return;
    CDC memory;
    if (memory.CreateCompatibleDC(dc)) {
        for (const Fretboard::Dot& dot : m_board->Dots()) {
            // Transparently: the mask keeps what lies outside the dot, the
            // dot (black there) adds its own pixels.
            {
                lyra::ScopedSelection mask(memory, &m_dotMask);
                dc->BitBlt(dot.x, dot.y, Fretboard::kDotSize, Fretboard::kDotSize, &memory, 0, 0, SRCAND);
            }
            lyra::ScopedSelection picture(memory, &m_dot);
            dc->BitBlt(dot.x, dot.y, Fretboard::kDotSize, Fretboard::kDotSize, &memory, 0, 0, SRCPAINT);
        }
    }
    ReleaseDC(dc);
}

void CVgtFlet::Redraw() {
    DrawBackground();
    DrawDots();
}

void CVgtFlet::DrawItem(LPDRAWITEMSTRUCT) { Redraw(); }

void CVgtFlet::OnLButtonDown(UINT, CPoint) {
    if (!m_capturing) {
        SetCapture();
        m_capturing = TRUE;
    }
    Default();
}

// A button control takes a second quick click on the same spot as a
// double click; on the fretboard it is a click like any other (the one
// that mutes the string the first click set).
void CVgtFlet::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void CVgtFlet::OnLButtonUp(UINT, CPoint point) {
    if (m_capturing) {
        m_capturing = FALSE;
        ::ReleaseCapture();
        if (m_board && m_board->EditAt(point.x, point.y))
            Redraw();
    }
    Default();
}

void CVgtFlet::OnSetFocus(CWnd*) {
    m_focused = TRUE;
    Default();
}

void CVgtFlet::OnKillFocus(CWnd*) {
    m_focused = FALSE;
    Default();
}

BOOL CVgtFlet::OnEraseBkgnd(CDC*) { return TRUE; }

// A capture taken away (another window, a menu) ends the click: the next
// button up must not edit.
void CVgtFlet::OnCaptureChanged(CWnd*) {
    m_capturing = FALSE;
    Default();
}

} // namespace strumline
