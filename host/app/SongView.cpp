/*
 * Shows one track of the host's song as a piano roll, under a header of bar numbers and chord
 * names and above a pitch bend lane, and turns mouse, keyboard and scroll bar input into view
 * changes and note selection. The left tick, top key and pixels per quarter describe the view;
 * painting, hit testing and scrolling all convert through them, so they stay in step. Methods that
 * change the view refresh the scroll bars and invalidate the window, and drawing follows in
 * WM_PAINT. Painting holds the host's mutex throughout and reads caches that are rebuilt when the
 * song's revision changes. Selection is kept in the host's song, not here.
 */
#include "host/app/SongView.h"

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>

#include "host/SeqHost.h"
#include "host/app/ChordLabel.h"
#include "host/app/UiFont.h"

namespace lyra::host::app {

namespace {

constexpr COLORREF kBackground = RGB(250, 250, 246);
constexpr COLORREF kBlackKeyRow = RGB(236, 236, 230);
constexpr COLORREF kBlockShade = RGB(222, 232, 246);
constexpr COLORREF kBeatLine = RGB(214, 214, 210);
constexpr COLORREF kBarLine = RGB(150, 150, 150);
constexpr COLORREF kNote = RGB(52, 101, 164);
constexpr COLORREF kSelectedNote = RGB(230, 120, 20);
constexpr COLORREF kNoteEdge = RGB(20, 40, 80);
constexpr COLORREF kBend = RGB(170, 40, 120);
constexpr COLORREF kPosition = RGB(220, 30, 30);
constexpr COLORREF kHeader = RGB(232, 232, 226);
constexpr int kMaxPixelsPerQuarter = 320;

// Works on the key's place in its octave: 61 % 12 is 1, so key 61 is black. Keys must not be
// negative, since the remainder would then be negative too and match nothing.
bool blackKey(int key) {
    const int pc = key % 12;
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

// A brush or pen selected for a scope, deleted after.
class Selected {
public:
    // SelectObject hands back the object it replaces, and that one has to go back into the DC
    // later.
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), old_(SelectObject(dc, object)) {}
    ~Selected() {
        // The old object goes back first, because GDI objects must not be deleted while they are
        // selected into a DC.
        SelectObject(dc_, old_);
        DeleteObject(object_);
    }
    // A copy would restore and delete the same object a second time.
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ old_;
};

void fill(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

bool intersects(const RECT& a, const RECT& b) {
    // Right and bottom are exclusive, so rectangles that merely touch do not intersect. An empty
    // rectangle lying inside the other still passes this test; callers have to rule it out
    // themselves.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

// With CS_DBLCLKS Windows reports the second press of a quick pair as WM_LBUTTONDBLCLK, which
// onMessage leaves to the base class.
SongView::SongView(SeqHost& host) : host_(host) { registerClass(kClassName, CS_DBLCLKS, COLOR_WINDOW); }

bool SongView::create(HWND parent, const RECT& rect) {
    if (!AppWindow::create(kClassName, WS_EX_CLIENTEDGE, "",
                           WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | WS_TABSTOP, rect, parent, 3))
        return false;
    updateScrollBars();
    return true;
}

void SongView::setTrack(DWORD track) {
    track_ = track;
    // Bring the track's notes into view, vertically.
    int highest = -1;
    for (const NoteRef& n : notesInTimeOrder())
        highest = std::max<int>(highest, n.pitch);
    // A track without notes leaves the vertical position as it was.
    if (highest >= 0) {
        RECT area = notesArea();
        const int rows = std::max<int>(1, static_cast<int>((area.bottom - area.top) / kKeyHeight));
        // Leaves four rows free above the highest note: 72 gives a top key of 76. The lower bound
        // keeps the bottom row from going below key 0: with 40 rows, a highest note of 20 gives 39
        // rather than 24, and the rows run from 39 to 0.
        topKey_ = std::clamp(highest + 4, std::min(127, rows - 1), 127);
    }
    updateScrollBars();
    InvalidateRect(hwnd(), nullptr, FALSE);
}

std::vector<NoteRef> SongView::notesInTimeOrder() const {
    std::vector<NoteRef> notes;
    // The notes are copied out under the lock, so callers work on a snapshot. A note in it may be
    // gone from the song by the time its key is used.
    std::lock_guard lock(host_.mutex());
    const Track* track = host_.song().track(track_);
    if (!track)
        return notes;
    for (const auto& block : track->blocks)
        for (const auto& [key, event] : block->events)
            if (event.kind == SEQEV_NOTE)
                notes.push_back({{track->handle, block->handle, key.handle},
                                 block->props.start + key.time,
                                 static_cast<INT64>(event.value),
                                 event.data1});
    // Notes that start together keep their block and event order, which gives the hit test a fixed
    // order for overlapping notes.
    std::stable_sort(notes.begin(), notes.end(), [](const NoteRef& a, const NoteRef& b) { return a.start < b.start; });
    return notes;
}

RECT SongView::notesArea() const {
    RECT client{};
    GetClientRect(hwnd(), &client);
    // In a window too short for the header and the bend lane the area becomes empty instead of
    // turning upside down.
    return {client.left, client.top + kHeaderHeight, client.right,
            std::max<LONG>(client.top + kHeaderHeight, client.bottom - kBendLaneHeight)};
}

RECT SongView::bendLane() const {
    RECT client{};
    GetClientRect(hwnd(), &client);
    const RECT notes = notesArea();
    return {client.left, notes.bottom, client.right, client.bottom};
}

int SongView::xOf(INT64 tick) const {
    const INT64 tpq = host_.song().ticksPerQuarter();
    // With 480 ticks and 40 pixels per quarter and the view starting at tick 960, tick 1200 lies
    // at 240 * 40 / 480 = 20.
    const INT64 x = (tick - leftTick_) * pixelsPerQuarter_ / tpq;
    // The limit keeps far-off ticks within an int, with room for the small offsets that callers
    // add.
    return static_cast<int>(std::clamp<INT64>(x, -(INT64{1} << 26), INT64{1} << 26));
}

INT64 SongView::tickAt(int x) const {
    // The inverse of xOf, rounded to whole ticks: in the example there, x 20 gives 960 + 20 * 480
    // / 40 = 1200. A negative x gives ticks before the view's left edge.
    return leftTick_ + static_cast<INT64>(x) * host_.song().ticksPerQuarter() / pixelsPerQuarter_;
}

RECT SongView::noteRect(const NoteRef& note) const {
    const RECT area = notesArea();
    const int top = area.top + (topKey_ - note.pitch) * kKeyHeight;
    // At least two pixels wide, so that a very short note can still be seen and clicked.
    RECT r{xOf(note.start), top, std::max(xOf(note.start + note.duration), xOf(note.start) + 2), top + kKeyHeight};
    RECT visible{};
    // A note wholly out of view gives an empty rectangle, which callers take as "not shown". One
    // partly in view is returned whole, not clipped.
    if (!IntersectRect(&visible, &r, &area))
        return {};
    return r;
}

void SongView::ensureVisible(const NoteRef& note) {
    const RECT area = notesArea();
    const int width = area.right - area.left;
    // Scrolls sideways only if the note's first four pixels are not all in view, and then leaves a
    // quarter of space before it.
    if (xOf(note.start) < 0 || xOf(note.start) + 4 > width)
        leftTick_ = std::max<INT64>(0, note.start - host_.song().ticksPerQuarter());
    const int rows = static_cast<int>((area.bottom - area.top) / kKeyHeight);
    // The rows shown are topKey_ down to topKey_ - rows + 1. A pitch outside them is moved to
    // about the middle: pitch 60 with 20 rows gives a top key of 70.
    if (note.pitch > topKey_ || note.pitch <= topKey_ - rows)
        topKey_ = std::clamp(note.pitch + rows / 2, std::min(127, rows - 1), 127);
    updateScrollBars();
    InvalidateRect(hwnd(), nullptr, FALSE);
}

int SongView::minimumZoom() const {
    RECT client{};
    GetClientRect(hwnd(), &client);
    // A song shorter than four quarters counts as four.
    const INT64 end = std::max<INT64>(host_.song().endTick(), host_.song().ticksPerQuarter() * 4);
    // Rounded up, so that a part quarter at the end still gets its space: 1000 ticks at 480 make 3
    // quarters.
    const INT64 quarters = (end + host_.song().ticksPerQuarter() - 1) / host_.song().ticksPerQuarter();
    // Whole pixels per quarter; below one, one pixel shows a quarter.
    return static_cast<int>(std::clamp<INT64>(std::max<INT64>(1, client.right) / std::max<INT64>(1, quarters), 1,
                                              kDefaultPixelsPerQuarter));
}

void SongView::setZoom(int pixelsPerQuarter) {
    // Callers may ask for values out of range, as onKey does by doubling and halving. The left
    // tick is not touched, so zooming keeps the left edge in place.
    pixelsPerQuarter_ = std::clamp(pixelsPerQuarter, minimumZoom(), kMaxPixelsPerQuarter);
    updateScrollBars();
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void SongView::zoomToFit() {
    leftTick_ = 0;
    // One is never above the minimum, so the clamp turns it into minimumZoom().
    setZoom(1);
}

void SongView::scrollToTick(INT64 tick) {
    leftTick_ = std::clamp<INT64>(tick, 0, std::max<INT64>(0, host_.song().endTick()));
    updateScrollBars();
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void SongView::followPosition(INT64 ticks, bool playing) {
    const INT64 old = position_;
    // Stored before anything is invalidated, because paint draws the line from it.
    position_ = ticks;
    const RECT area = notesArea();
    const int x = xOf(ticks);
    // During playback the view turns like a page once the line leaves it or comes within eight
    // pixels of the right edge; the position then becomes the new left edge. When stopped, the
    // view stays put.
    if (playing && (x < 0 || x >= area.right - 8)) {
        scrollToTick(ticks);
        return;
    }
    // Only the two columns of the old and new lines.
    RECT client{};
    GetClientRect(hwnd(), &client);
    for (int column : {xOf(old), x}) {
        RECT r{column - 1, client.top, column + 2, client.bottom};
        InvalidateRect(hwnd(), &r, FALSE);
    }
}

void SongView::songChanged() {
    // The caches need no reset here, since they compare the song's revision when next read.
    updateScrollBars();
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void SongView::updateScrollBars() {
    // There is nothing to set before the window exists.
    if (!hwnd())
        return;
    const RECT area = notesArea();
    const INT64 tpq = host_.song().ticksPerQuarter();
    // The bar covers at least 16 quarters, so there is room to scroll past the end of a short
    // song.
    const INT64 end = std::max<INT64>(host_.song().endTick(), tpq * 16);
    SCROLLINFO h{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    // In quarters, so that a long song stays within the bar's range.
    h.nMax = static_cast<int>(end / tpq);
    h.nPage = static_cast<UINT>(std::max<int>(1, (area.right - area.left) / pixelsPerQuarter_));
    // The part of a quarter is dropped here, so a later scroll step lands on a whole quarter: from
    // tick 700 at 480 per quarter, one step right goes to 960.
    h.nPos = static_cast<int>(leftTick_ / tpq);
    SetScrollInfo(hwnd(), SB_HORZ, &h, TRUE);
    const int rows = std::max<int>(1, static_cast<int>((area.bottom - area.top) / kKeyHeight));
    // The bar grows downwards while keys grow upwards, so position 0 has key 127 on top and a top
    // key of 76 is position 51.
    SCROLLINFO v{sizeof(SCROLLINFO), SIF_ALL, 0, 127, static_cast<UINT>(rows), 127 - topKey_, 0};
    SetScrollInfo(hwnd(), SB_VERT, &v, TRUE);
}

void SongView::onScroll(int bar, WORD code) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    // The step starts from the position stored in the bar, so a change of view that skipped
    // updateScrollBars would make the next scroll jump back.
    GetScrollInfo(hwnd(), bar, &info);
    int pos = info.nPos;
    const int page = static_cast<int>(info.nPage);
    switch (code) {
    case SB_LINEUP:
        pos -= 1;
        break;
    case SB_LINEDOWN:
        pos += 1;
        break;
    case SB_PAGEUP:
        pos -= page;
        break;
    case SB_PAGEDOWN:
        pos += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // Taken from SCROLLINFO because the message itself carries only 16 bits of the position.
        pos = info.nTrackPos;
        break;
    case SB_TOP:
        pos = info.nMin;
        break;
    case SB_BOTTOM:
        pos = info.nMax;
        break;
    default:
        // Other codes, such as SB_ENDSCROLL, move nothing.
        return;
    }
    // Windows limits the position to the last full page, and the same is done here: 127 - 40 + 1 =
    // 88 with 40 rows, which puts key 39 on top and key 0 at the bottom.
    pos = std::clamp(pos, info.nMin, std::max(info.nMin, info.nMax - page + 1));
    if (bar == SB_HORZ)
        leftTick_ = static_cast<INT64>(pos) * host_.song().ticksPerQuarter();
    else
        topKey_ = 127 - pos;
    updateScrollBars();
    InvalidateRect(hwnd(), nullptr, FALSE);
}

// Answers whether the key was used; onMessage passes the others to the base class. Arrow and page
// keys go through onScroll and so share its limits.
bool SongView::onKey(UINT vk) {
    switch (vk) {
    case VK_ADD:
    case VK_OEM_PLUS:
        setZoom(pixelsPerQuarter_ * 2);
        return true;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        setZoom(pixelsPerQuarter_ / 2);
        return true;
    case VK_LEFT:
        onScroll(SB_HORZ, SB_LINEUP);
        return true;
    case VK_RIGHT:
        onScroll(SB_HORZ, SB_LINEDOWN);
        return true;
    case VK_PRIOR:
        onScroll(SB_VERT, SB_PAGEUP);
        return true;
    case VK_NEXT:
        onScroll(SB_VERT, SB_PAGEDOWN);
        return true;
    case VK_UP:
        onScroll(SB_VERT, SB_LINEUP);
        return true;
    case VK_DOWN:
        onScroll(SB_VERT, SB_LINEDOWN);
        return true;
    case VK_HOME:
        scrollToTick(0);
        return true;
    default:
        return false;
    }
}

// ---- selection -------------------------------------------------------------------------

void SongView::onButtonDown(POINT p, bool shift) {
    // Taken before the area test, so that a click on the header or bend lane also directs the keys
    // here.
    SetFocus(hwnd());
    const RECT area = notesArea();
    if (!PtInRect(&area, p))
        return;
    // The top-most (last drawn) note under the point wins.
    const std::vector<NoteRef> notes = notesInTimeOrder();
    for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
        const RECT r = noteRect(*it);
        if (PtInRect(&r, p)) {
            if (!shift) {
                host_.selectOnly(it->key);
            } else {
                std::lock_guard lock(host_.mutex());
                // The note may have gone since the snapshot was taken; a missing event counts as
                // not selected.
                const auto* e = host_.song().event(it->key);
                const bool selected = e && e->second.selected;
                host_.selectEvent(it->key, !selected);
            }
            return;
        }
    }
    banding_ = true;
    // Shift counts as it was at the press; releasing it during the drag changes nothing.
    bandAdd_ = shift;
    bandFrom_ = bandTo_ = p;
    // Capture brings the moves and the release here even outside the window, so band points can be
    // negative or beyond the client area.
    SetCapture(hwnd());
}

void SongView::onButtonUp(POINT p) {
    if (!banding_)
        return;
    // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED at once and its handler would
    // otherwise treat the band as broken off.
    banding_ = false;
    ReleaseCapture();
    // Sorts the corners, as a drag can go any way. The added pixel makes a click without movement
    // a 1 by 1 rectangle instead of an empty one.
    const RECT r{std::min(bandFrom_.x, p.x), std::min(bandFrom_.y, p.y), std::max(bandFrom_.x, p.x) + 1,
                 std::max(bandFrom_.y, p.y) + 1};
    selectInRectangle(r, bandAdd_);
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void SongView::selectInRectangle(const RECT& band, bool add) {
    // Without add, a band that meets no note just clears the selection, which is how a plain click
    // on empty space deselects.
    if (!add)
        host_.clearSelection();
    for (const NoteRef& n : notesInTimeOrder()) {
        const RECT r = noteRect(n);
        // Notes out of view come back from noteRect as an empty rectangle at the origin. Without
        // the width test, a band dragged past the top left corner would select them.
        if (r.right > r.left && intersects(r, band))
            host_.selectEvent(n.key, true);
    }
}

// ---- painting --------------------------------------------------------------------------

void SongView::paintHeader(HDC dc, const RECT& client) {
    const RECT header{client.left, client.top, client.right, client.top + kHeaderHeight};
    fill(dc, header, kHeader);
    const Song& song = host_.song();
    const TempoMap& tempo = song.tempoMap();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(60, 60, 60));
    // Bar numbers on the ruler, thinned out so they never overlap.
    const INT64 first = tickAt(0), last = tickAt(client.right);
    INT64 bar = tempo.ticksToPosition(std::max<INT64>(0, first)).bar;
    // Marks need 4 pixels between them and labels 28: with bars 10 pixels apart each bar gets a
    // mark and every third a number. The low starting values let the first bar through.
    int lastLabel = -1000, lastTick = -1000;
    // The tempo map is asked for each bar's start, so bars need not be equally long.
    for (INT64 t = tempo.positionToTicks(bar, 1, 0); t <= last; t = tempo.positionToTicks(++bar, 1, 0)) {
        const int x = xOf(t);
        if (x - lastTick < 4)
            continue; // bars closer than that are one smudge
        lastTick = x;
        MoveToEx(dc, x, header.bottom - 6, nullptr);
        LineTo(dc, x, header.bottom);
        if (x - lastLabel >= 28) {
            char text[16];
            std::snprintf(text, sizeof text, "%lld", static_cast<long long>(bar));
            RECT r{x + 2, header.top + 18, x + 60, header.bottom};
            DrawText(dc, text, -1, &r, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX);
            lastLabel = x;
        }
    }
    // Chord names, from every track (the palettes write them to the conductor track).
    SetTextColor(dc, RGB(0, 90, 0));
    int lastChord = -1000;
    const auto& chords = cached().chords;
    // From the last chord that starts a label's width before the view.
    auto it = std::lower_bound(chords.begin(), chords.end(), tickAt(-120),
                               [](const ChordMark& c, INT64 tick) { return c.tick < tick; });
    for (; it != chords.end() && xOf(it->tick) <= client.right; ++it) {
        const int x = xOf(it->tick);
        // A label that would run into the one before is moved to 4 pixels after its end: if that
        // ended at 90, a chord at 70 is written from 94. Its right limit stays at the chord's own
        // x + 120.
        RECT r{std::max(x, lastChord + 4), header.top + 1, x + 120, header.top + 17};
        DrawText(dc, it->label.c_str(), -1, &r, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX);
        RECT measured = r;
        // DT_CALCRECT measures without drawing; the measured right edge is where the next label
        // has to keep clear.
        DrawText(dc, it->label.c_str(), -1, &measured, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
        lastChord = measured.right;
    }
}

void SongView::paintNotes(HDC dc, const RECT& area) {
    // Painted from back to front: background, black key rows, block shading, beats, bars, then
    // notes.
    fill(dc, area, kBackground);
    for (int key = topKey_; key >= 0; --key) {
        const int top = area.top + (topKey_ - key) * kKeyHeight;
        if (top >= area.bottom)
            break;
        if (blackKey(key))
            fill(dc, {area.left, top, area.right, std::min<LONG>(top + kKeyHeight, area.bottom)}, kBlackKeyRow);
    }
    const Song& song = host_.song();
    const Track* track = song.track(track_);
    if (track)
        for (const auto& block : track->blocks) {
            RECT r{std::max(area.left, static_cast<LONG>(xOf(block->props.start))), area.top,
                   std::min(area.right, static_cast<LONG>(xOf(block->props.end))), area.bottom};
            if (r.right > r.left)
                fill(dc, r, kBlockShade);
        }
    // Beats and bars (beats only when they are far enough apart).
    const TempoMap& tempo = song.tempoMap();
    const INT64 tpq = song.ticksPerQuarter();
    {
        Selected beatPen(dc, CreatePen(PS_SOLID, 1, kBeatLine));
        if (pixelsPerQuarter_ >= 8)
            for (INT64 t = tickAt(0) / tpq * tpq; xOf(t) < area.right; t += tpq) {
                MoveToEx(dc, xOf(t), area.top, nullptr);
                LineTo(dc, xOf(t), area.bottom);
            }
    }
    {
        Selected barPen(dc, CreatePen(PS_SOLID, 1, kBarLine));
        INT64 bar = tempo.ticksToPosition(std::max<INT64>(0, tickAt(0))).bar;
        int lastX = -1000;
        for (INT64 t = tempo.positionToTicks(bar, 1, 0); xOf(t) < area.right; t = tempo.positionToTicks(++bar, 1, 0)) {
            if (xOf(t) - lastX < 4)
                continue;
            lastX = xOf(t);
            MoveToEx(dc, lastX, area.top, nullptr);
            LineTo(dc, lastX, area.bottom);
        }
    }
    // An unknown track still gets its background and grid.
    if (!track)
        return;
    HBRUSH normal = CreateSolidBrush(kNote), selected = CreateSolidBrush(kSelectedNote);
    HBRUSH edge = CreateSolidBrush(kNoteEdge);
    const INT64 viewStart = tickAt(area.left), viewEnd = tickAt(area.right);
    // Where each key's row is drawn up to: a note that would only paint over
    // pixels already painted in its row is skipped, so a song zoomed far out
    // costs a few notes a column, not every note. Selected notes always show.
    std::array<int, 128> rowEnd;
    rowEnd.fill(std::numeric_limits<int>::min());
    for (const auto& block : track->blocks) {
        const INT64 start = block->props.start;
        if (start > viewEnd)
            continue;
        // No note of the block starting before this can reach into the view.
        const INT64 from = viewStart - start - longestNote(*block);
        for (auto it = block->events.lower_bound({from, 0}); it != block->events.end(); ++it) {
            const auto& [key, event] = *it;
            if (start + key.time > viewEnd)
                break;
            if (event.kind != SEQEV_NOTE)
                continue;
            const INT64 t = start + key.time;
            const int x1 = xOf(t), x2 = std::max(xOf(t + event.value), x1 + 2);
            // If a row is painted up to 50, a note from 48 to 50 is skipped and one from 48 to 52
            // is drawn. The mask keeps the index within the 128 entries.
            if (x2 < area.left || (x2 <= rowEnd[event.data1 & 0x7F] && !event.selected))
                continue;
            rowEnd[event.data1 & 0x7F] = std::max(rowEnd[event.data1 & 0x7F], x2);
            const int top = area.top + (topKey_ - event.data1) * kKeyHeight;
            RECT r{x1, top, x2, top + kKeyHeight};
            RECT visible{};
            if (!IntersectRect(&visible, &r, &area))
                continue;
            FrameRect(dc, &visible, edge);
            RECT inner{visible.left + 1, visible.top + 1, visible.right - 1, visible.bottom - 1};
            // A note two pixels wide has no inside left after its frame, so it is filled whole;
            // otherwise its colour, and with it the selection, would not show.
            if (inner.right > inner.left)
                FillRect(dc, &inner, event.selected ? selected : normal);
            else
                FillRect(dc, &visible, event.selected ? selected : normal);
        }
    }
    // These brushes are handed straight to FillRect and FrameRect and are not selected into the
    // DC, so they can be deleted directly.
    DeleteObject(normal);
    DeleteObject(selected);
    DeleteObject(edge);
}

INT64 SongView::longestNote(const Block& block) const {
    // Kept per block until the song changes.
    if (longestRevision_ != host_.song().revision()) {
        longest_.clear();
        longestRevision_ = host_.song().revision();
    }
    const auto found = longest_.find(block.handle);
    if (found != longest_.end())
        return found->second;
    INT64 longest = 0;
    for (const auto& [key, event] : block.events)
        if (event.kind == SEQEV_NOTE)
            longest = std::max<INT64>(longest, event.value);
    // Zero is stored as well, so a block without notes is not searched again on each repaint.
    longest_[block.handle] = longest;
    return longest;
}

void SongView::paintBends(HDC dc, const RECT& lane) {
    fill(dc, lane, RGB(244, 240, 246));
    {
        Selected axis(dc, CreatePen(PS_SOLID, 1, kBarLine));
        MoveToEx(dc, lane.left, lane.top, nullptr);
        LineTo(dc, lane.right, lane.top);
        // Destroyed before axis, in reverse order, so the axis pen is put back first and then the
        // DC's own.
        Selected centre(dc, CreatePen(PS_DOT, 1, kBeatLine));
        MoveToEx(dc, lane.left, (lane.top + lane.bottom) / 2, nullptr);
        LineTo(dc, lane.right, (lane.top + lane.bottom) / 2);
    }
    const Track* track = host_.song().track(track_);
    if (!track)
        return;
    // Maps 0 to 16383 onto the lane less a margin of 3 pixels at either end. In a lane 66 high,
    // 8192 gives 8192 * 60 / 16383 = 30, so it lies 33 above the bottom, on the centre line.
    auto yOf = [&](int value) { return lane.bottom - 3 - (value * (lane.bottom - lane.top - 6)) / 16383; };
    Selected pen(dc, CreatePen(PS_SOLID, 2, kBend));
    const INT64 viewStart = tickAt(lane.left), viewEnd = tickAt(lane.right);
    const auto& bends = cached().bends;
    for (const auto& block : track->blocks) {
        const auto found = bends.find(block->handle);
        // A block without bends has no entry and gets no line at all.
        if (found == bends.end() || block->props.start > viewEnd || block->props.end < viewStart)
            continue;
        const std::vector<BendMark>& marks = found->second;
        // The bend in force where the view starts, then each change in view.
        auto it = std::lower_bound(marks.begin(), marks.end(), viewStart,
                                   [](const BendMark& m, INT64 tick) { return m.tick < tick; });
        // With no earlier bend in the block the line starts at 8192, the centre.
        int value = it == marks.begin() ? 8192 : std::prev(it)->value;
        int lastX = std::max(xOf(block->props.start), static_cast<int>(lane.left));
        for (; it != marks.end() && it->tick <= viewEnd; ++it) {
            const int x = xOf(it->tick);
            // A step: the old value up to here, then the new one.
            MoveToEx(dc, lastX, yOf(value), nullptr);
            LineTo(dc, x, yOf(value));
            value = it->value;
            LineTo(dc, x, yOf(value));
            lastX = x;
        }
        // The last value holds to the end of the block or the edge of the view.
        MoveToEx(dc, lastX, yOf(value), nullptr);
        LineTo(dc, std::min<int>(xOf(block->props.end), lane.right), yOf(value));
    }
}

const SongView::Cache& SongView::cached() const {
    // Rebuilt once after each change of the song, so that a repaint reads
    // only what is in view.
    if (cache_.revision == host_.song().revision())
        return cache_;
    cache_ = Cache{host_.song().revision(), {}, {}};
    for (const auto& track : host_.song().tracks())
        for (const auto& block : track->blocks) {
            std::vector<BendMark>* marks = nullptr;
            for (const auto& [key, event] : block->events) {
                const INT64 tick = block->props.start + key.time;
                if (event.kind == SEQEV_PITCHBEND) {
                    // The entry is made at the first bend, so blocks without any stay out of the
                    // map, which paintBends relies on.
                    if (!marks)
                        marks = &cache_.bends[block->handle];
                    // Two 7-bit halves, low one first: 0 and 64 give 64 * 128 = 8192, the centre.
                    marks->push_back({tick, event.data1 | (event.data2 << 7)});
                } else if (event.kind == SEQEV_META) {
                    if (auto label = chordLabel(event.bytes.get(), event.dataLength()))
                        cache_.chords.push_back({tick, std::move(*label)});
                }
            }
        }
    // Chords are gathered track by track and must be sorted for the binary search in paintHeader.
    // Bends need no sort, as a block's events already come in time order.
    std::stable_sort(cache_.chords.begin(), cache_.chords.end(),
                     [](const ChordMark& a, const ChordMark& b) { return a.tick < b.tick; });
    return cache_;
}

void SongView::paint(HDC dc, const RECT&) {
    // Held for the whole repaint, so that all parts show the same state of the song; the paint
    // methods and caches called below take no lock themselves.
    std::lock_guard lock(host_.mutex());
    RECT client{};
    GetClientRect(hwnd(), &client);
    HGDIOBJ oldFont = SelectObject(dc, uiFont());
    paintHeader(dc, client);
    paintNotes(dc, notesArea());
    paintBends(dc, bendLane());
    // The song position across everything.
    const int x = xOf(position_);
    if (x >= client.left && x < client.right) {
        Selected pen(dc, CreatePen(PS_SOLID, 1, kPosition));
        MoveToEx(dc, x, client.top, nullptr);
        LineTo(dc, x, client.bottom);
    }
    if (banding_) {
        RECT band{std::min(bandFrom_.x, bandTo_.x), std::min(bandFrom_.y, bandTo_.y), std::max(bandFrom_.x, bandTo_.x),
                  std::max(bandFrom_.y, bandTo_.y)};
        // DrawFocusRect inverts pixels, so it goes last, over a fresh picture. Each mouse move
        // invalidates the window, which removes the previous band.
        DrawFocusRect(dc, &band);
    }
    SelectObject(dc, oldFont);
}

LRESULT SongView::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd(), &ps);
        paint(dc, ps.rcPaint);
        EndPaint(hwnd(), &ps);
        return 0;
    }
    case WM_SIZE:
        // The smallest zoom depends on the width, so the current zoom is put through its limits
        // again.
        setZoom(pixelsPerQuarter_);
        return 0;
    case WM_LBUTTONDOWN:
        // GET_X_LPARAM and GET_Y_LPARAM keep the sign, which matters for points left of or above
        // the window during capture.
        onButtonDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, (wParam & MK_SHIFT) != 0);
        return 0;
    case WM_MOUSEMOVE:
        if (banding_) {
            bandTo_ = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            InvalidateRect(hwnd(), nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        onButtonUp({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture during a drag: the band is dropped and the selection
        // left as it is.
        if (banding_ && reinterpret_cast<HWND>(lParam) != hwnd()) {
            banding_ = false;
            InvalidateRect(hwnd(), nullptr, FALSE);
        }
        return 0;
    case WM_HSCROLL:
        onScroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_VSCROLL:
        onScroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_KEYDOWN:
        if (onKey(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_GETDLGCODE:
        // Asks a dialog-style message loop to leave the arrow keys to this window, where onKey
        // scrolls with them, instead of moving the focus.
        return DLGC_WANTARROWS;
    default:
        break;
    }
    return AppWindow::onMessage(message, wParam, lParam);
}

} // namespace lyra::host::app
