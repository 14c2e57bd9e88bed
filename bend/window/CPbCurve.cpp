/*
 * Paints the curve area and turns mouse and key input into marker moves. SetUp stores plain
 * pointers to the model, the area's conversions and the lists, and the drawing reads their present
 * state each time. Because the layers are XORed, a layer can be erased only by drawing it again
 * from the very state it was drawn from. So state changes run as callbacks between two drawings,
 * in ChangeLayers for the four layers and in changeMarkers for the marker lines. When state has
 * already changed, only DrawWhole, which starts from the background bitmap, gives a right picture.
 */
#include "bend/window/CPbCurve.h"

#include <algorithm>

#include "bend/model/CurveArea.h"
#include "bend/model/CurveModel.h"
#include "core/host/SeqRecords.h"
#include "platform/afx/gdi/CDC.h"
#include "platform/afx/gdi/ScopedSelection.h"
#include "platform/win32/Windows.h"

namespace slurline {

IMPLEMENT_DYNAMIC(CPbCurve, CBitmapButton)

BEGIN_MESSAGE_MAP(CPbCurve, CBitmapButton)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_KEYDOWN()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kNotePen = RGB(255, 255, 0);
constexpr COLORREF kBendPen = RGB(128, 128, 128);
constexpr COLORREF kCurvePen = RGB(0, 255, 0);
constexpr COLORREF kStartMarkerPen = RGB(0, 0, 255);
constexpr COLORREF kEndMarkerPen = RGB(255, 0, 0);

// One layer's pen, XORed, for the scope of the layer.
class XorPen {
public:
    XorPen(CDC& dc, int width, COLORREF colour) : pen_(PS_SOLID, width, colour), state_(dc), selection_(dc, &pen_) {
        dc.SetROP2(R2_XORPEN);
    }

private:
    // Declared first and so destroyed last: the pen must exist until the selection that uses it
    // has been undone.
    CPen pen_;
    lyra::ScopedDCState state_;
    lyra::ScopedSelection selection_;
};

// A step line through (x, y) points: the first a move, each further one a
// line at the previous height to its x and then up or down to its own.
class StepLine {
public:
    // For the points (10, 50) and (20, 30) it moves to (10, 50), then draws to (20, 50) and on to
    // (20, 30).
    explicit StepLine(CDC& dc) : dc_(dc) {}
    void Point(LONG x, LONG y) {
        if (first_) {
            dc_.MoveTo(x, y);
            first_ = false;
        } else {
            dc_.LineTo(x, previousY_);
            dc_.LineTo(x, y);
        }
        previousY_ = y;
    }

private:
    CDC& dc_;
    bool first_ = true;
    LONG previousY_ = 0;
};

} // namespace

// The pointers are kept, not what they point to, so the sources must outlive their use here. The
// old bitmaps are deleted first because a CBitmap can take a new handle only when it holds none.
void CPbCurve::SetUp(const Sources& sources, UINT background, UINT focusBackground) {
    m_sources = sources;
    m_nBackground = background;
    m_nFocusBackground = focusBackground;
    m_background.DeleteObject();
    m_focusBackground.DeleteObject();
    m_background.LoadBitmap(background);
    m_focusBackground.LoadBitmap(focusBackground);
}

BOOL CPbCurve::IsDragging() const { return m_sources.area && m_sources.area->Dragging(); }

void CPbCurve::DrawWhole(CDC& dc) {
    CBitmap& shown = m_bFocus ? m_focusBackground : m_background;
    BITMAP info{};
    // Without a loaded bitmap the copy is skipped and the layers are still drawn.
    if (shown.m_hObject && shown.GetBitmap(&info)) {
        CDC memory;
        if (memory.CreateCompatibleDC(&dc)) {
            lyra::ScopedSelection selection(memory, &shown);
            dc.BitBlt(0, 0, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
        }
    }
    DrawLayers(dc);
}

void CPbCurve::DrawLayers(CDC& dc) {
    if (!m_sources.model || !m_sources.area)
        return;
    drawNotes(dc);
    drawBends(dc);
    drawCurve(dc);
    drawMarkers(dc);
}

void CPbCurve::drawNotes(CDC& dc) {
    if (!m_sources.notes)
        return;
    const CurveArea& area = *m_sources.area;
    const LONG origin = m_sources.model->DisplayOrigin();
    // Summed in 64 bits, since origin plus span may pass the range of LONG.
    const long long shownEnd = 1LL * origin + m_sources.model->DisplaySpan();
    XorPen pen(dc, 1, kNotePen);
    POSITION at = m_sources.notes->GetHeadPosition();
    CPos1* note = nullptr;
    while (m_sources.notes->GetNext(&at, &note)) {
        const long long end = 1LL * note->m_workingTime + note->m_duration;
        if (end < origin)
            continue;
        // Stopping here relies on the list being ordered by time; a note that ended before the
        // origin is merely skipped, as later ones may still show.
        if (note->m_workingTime > shownEnd)
            break;
        const LONG x1 = std::clamp<LONG>(area.SongTimeToX(note->m_workingTime), 0, area.Width());
        const LONG x2 = std::clamp<LONG>(area.SongTimeToX(static_cast<LONG>(std::min<long long>(end, 0x7FFFFFFF))), 0,
                                         area.Width());
        const LONG y = area.KeyToY(note->m_data[0]);
        dc.MoveTo(x1, y);
        dc.LineTo(x2, y);
        dc.LineTo(x2, y + 2);
        dc.LineTo(x1, y + 2);
        dc.LineTo(x1, y);
    }
}

void CPbCurve::drawBends(CDC& dc) {
    if (!m_sources.bends)
        return;
    const CurveArea& area = *m_sources.area;
    const long long shownEnd = 1LL * m_sources.model->DisplayOrigin() + m_sources.model->DisplaySpan();
    XorPen pen(dc, 1, kBendPen);
    StepLine line(dc);
    POSITION at = m_sources.bends->GetHeadPosition();
    CPos1* bend = nullptr;
    while (m_sources.bends->GetNext(&at, &bend)) {
        if (bend->m_kind != SEQEV_PITCHBEND)
            continue;
        // Bends before the shown span are clamped to x = 0 rather than skipped, so the line enters
        // at the height of the last one before it.
        line.Point(std::clamp<LONG>(area.SongTimeToX(bend->m_workingTime), 0, area.Width()),
                   area.ValueToY(bend->GetBendValue()));
        // Tested after drawing, so that the first bend beyond the span, clamped to the right edge,
        // still carries the line across the area.
        if (bend->m_workingTime > shownEnd)
            break;
    }
}

void CPbCurve::drawCurve(CDC& dc) {
    if (!m_sources.curve)
        return;
    const CurveModel& model = *m_sources.model;
    const CurveArea& area = *m_sources.area;
    const long long shownEnd = 1LL * model.DisplayOrigin() + model.DisplaySpan();
    XorPen pen(dc, 2, kCurvePen);
    StepLine line(dc);
    POSITION at = m_sources.curve->GetHeadPosition();
    CPos1* record = nullptr;
    while (m_sources.curve->GetNext(&at, &record)) {
        if (record->m_kind != SEQEV_PITCHBEND)
            continue;
        // The placed time serves only the test for the end of the span below.
        const LONG placed = model.PlacedTime(*record);
        // CurveTimeToX adds the offset itself.
        const LONG time =
            static_cast<LONG>(std::clamp<long long>(1LL * model.NoteStart() + record->m_workingTime, 0, 0x7FFFFFFF));
        line.Point(std::clamp<LONG>(area.CurveTimeToX(time), 0, area.Width()),
                   area.ValueToY(model.ShapedValue(*record)));
        if (placed > shownEnd)
            break;
    }
}

void CPbCurve::drawMarkers(CDC& dc) {
    const CurveModel& model = *m_sources.model;
    const CurveArea& area = *m_sources.area;
    const struct {
        LONG time;
        COLORREF colour;
    } markers[] = {{model.StartMarker(), kStartMarkerPen}, {model.ShownEndMarker(), kEndMarkerPen}};
    for (const auto& marker : markers) {
        // A marker outside the area is left out, not clamped to the edge as the curve's points
        // are.
        const LONG x = area.CurveTimeToX(marker.time);
        if (x < 0 || x > area.Width())
            continue;
        XorPen pen(dc, 2, marker.colour);
        dc.MoveTo(x, 0);
        dc.LineTo(x, area.Height());
    }
}

template <typename Draw>
void CPbCurve::withOwnDC(Draw draw) {
    if (!m_hWnd)
        return;
    CDC* dc = GetDC();
    if (!dc)
        return;
    draw(*dc);
    ReleaseDC(dc);
}

void CPbCurve::RedrawWhole() {
    withOwnDC([this](CDC& dc) { DrawWhole(dc); });
}

// The change must happen inside the callback: if the state were altered beforehand, the first
// drawing would no longer match the screen and would leave traces. Without a window nothing is
// drawn, but change still runs.
void CPbCurve::ChangeLayers(const std::function<void()>& change) {
    withOwnDC([this](CDC& dc) { DrawLayers(dc); });
    change();
    withOwnDC([this](CDC& dc) { DrawLayers(dc); });
}

void CPbCurve::changeMarkers(const std::function<void()>& change) {
    if (!m_sources.model || !m_sources.area)
        return;
    // A marker move can reset the model's rate as a side effect; comparing before and after is how
    // that is noticed.
    const int rateBefore = m_sources.model->Rate();
    withOwnDC([this](CDC& dc) { drawMarkers(dc); });
    change();
    withOwnDC([this](CDC& dc) { drawMarkers(dc); });
    if (m_sources.model->Rate() != rateBefore)
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_PB_RATE_RESET);
}

void CPbCurve::OnLButtonDown(UINT, CPoint point) {
    if (m_sources.area && !m_sources.area->Dragging()) {
        // With the capture, moves and the button's release arrive even when the pointer leaves the
        // area.
        SetCapture();
        changeMarkers([&] { m_sources.area->ButtonDown(point.x); });
    }
    Default();
}

void CPbCurve::OnMouseMove(UINT, CPoint point) {
    if (IsDragging())
        changeMarkers([&] { m_sources.area->MouseMove(point.x); });
    Default();
}

void CPbCurve::OnLButtonUp(UINT, CPoint point) {
    if (IsDragging()) {
        ReleaseCapture();
        changeMarkers([&] { m_sources.area->ButtonUp(point.x); });
    }
    Default();
}

void CPbCurve::OnSetFocus(CWnd*) {
    // Set before Default, because an owner-drawn button asks to be drawn on a focus change and
    // DrawWhole picks its bitmap by this flag.
    m_bFocus = TRUE;
    Default();
}

void CPbCurve::OnKillFocus(CWnd*) {
    m_bFocus = FALSE;
    Default();
}

void CPbCurve::OnKeyDown(UINT nChar, UINT, UINT) {
    const bool markerKey = nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_HOME || nChar == VK_END;
    if (!markerKey || !m_sources.area) {
        Default();
        return;
    }
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // Marker keys with Ctrl or Shift end here, without moving a marker and without reaching the
    // button.
    if (control || shift)
        return;
    changeMarkers([&] { m_sources.area->KeyDown(nChar, control, shift); });
}

// Reports the background as erased, which avoids flicker, as DrawWhole covers it with the bitmap.
BOOL CPbCurve::OnEraseBkgnd(CDC*) { return TRUE; }

} // namespace slurline
