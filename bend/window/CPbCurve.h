#pragma once
// CPbCurve: the curve area, the owner-drawn button 1504 of the curve view.
// It draws the notes of the selected note's block, the pitch bends already
// there, the shaped curve and the two markers, each layer with an XOR pen
// over a background bitmap, so that drawing a layer again erases it; only a
// new span, note or curve puts the background down again. The mouse drags
// the nearer marker; Page Up/Down and Home/End move the markers by keys.

#include <functional>

#include "bend/list/CPosList1.h"
#include "platform/afx/controls/CBitmapButton.h"

namespace slurline {

class CurveArea;
class CurveModel;

// The view sends this to itself when a marker move reset the horizontal
// rate, so that the rate box shows "100" again.
constexpr UINT WM_PB_RATE_RESET = 0x0400 + 200;

class CPbCurve : public CBitmapButton {
    DECLARE_DYNAMIC(CPbCurve)

public:
    // What the area draws and moves: the model's placement and markers, the
    // area's conversions, the curve list, and the note and bend lists of
    // the selected note's block. Background bitmaps: without and with the
    // focus.
    struct Sources {
        CurveModel* model = nullptr;
        CurveArea* area = nullptr;
        const CPosList1* curve = nullptr;
        const CPosList1* notes = nullptr;
        const CPosList1* bends = nullptr;
    };
    void SetUp(const Sources& sources, UINT background, UINT focusBackground);

    BOOL HasFocusFlag() const { return m_bFocus; }
    BOOL IsDragging() const;

    // The background and the four layers, into dc (WM_DRAWITEM's, or the
    // area's own).
    void DrawWhole(CDC& dc);
    // The four layers, each XORed: notes, existing bends, curve, markers.
    void DrawLayers(CDC& dc);
    // Through the area's own device context.
    void RedrawWhole();
    // Erases the layers, lets change alter the state, draws them anew.
    void ChangeLayers(const std::function<void()>& change);

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

private:
    void drawNotes(CDC& dc);
    void drawBends(CDC& dc);
    void drawCurve(CDC& dc);
    void drawMarkers(CDC& dc);
    // Moves markers through change, erasing and redrawing the marker lines;
    // tells the view when the move reset the rate.
    void changeMarkers(const std::function<void()>& change);
    template <typename Draw>
    void withOwnDC(Draw draw);

    Sources m_sources;
    UINT m_nBackground = 0;
    UINT m_nFocusBackground = 0;
    BOOL m_bFocus = FALSE;
    CBitmap m_background;
    CBitmap m_focusBackground;
};

} // namespace slurline
