/*
 * The window procedure of the rebar class: it turns messages into changes of the Rebar state and
 * has layoutRebar work out the consequences. The state is attached at WM_NCCREATE and destroyed at
 * WM_NCDESTROY. A drag spans several messages: beginDrag takes the capture, drag follows the
 * mouse, and endDrag runs on button release or loss of capture; a negative dragBand means that
 * none is under way. Notifications go to rb.notify, at first the parent given at creation, later
 * whatever RB_SETPARENT sets.
 */
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/win32/WinInput.h"
#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/rebar/Rebar.h"
#include "platform/win32/window/WindowClass.h"

namespace lyra {

namespace {

constexpr int kRowDragSlack = 4; // how far past the bar a gripper goes to start a row

Rebar* rawState(HWND hwnd) { return controlState<Rebar>(hwnd); }

// Whether the caller's record reaches a field (older callers pass shorter ones).
#define LYRA_HAS_FIELD(info, field) ((info).cbSize >= offsetof(REBARBANDINFO, field) + sizeof((info).field))

// Fields not named in fMask keep their values, so the same code serves a new band and a change to
// an existing one. It does not lay out; the caller must do that afterwards.
void applyBandInfo(Rebar& rb, Band& b, const REBARBANDINFO& info) {
    const UINT mask = info.fMask;
    if (mask & RBBIM_STYLE)
        b.style = info.fStyle;
    if (mask & RBBIM_COLORS) {
        b.fore = info.clrFore;
        b.back = info.clrBack;
    }
    // A null text clears the caption; a std::string cannot be assigned from a null pointer.
    if (mask & RBBIM_TEXT)
        b.text = info.lpText ? info.lpText : "";
    if (mask & RBBIM_IMAGE)
        b.image = info.iImage;
    if (mask & RBBIM_CHILD) {
        // The rebar itself or a window it lies in cannot become its child.
        HWND wanted = info.hwndChild;
        if (wanted && (wanted == rb.hwnd || !IsWindow(wanted) || IsChild(wanted, rb.hwnd)))
            wanted = nullptr;
        // The replaced child is hidden but neither destroyed nor given another parent; a refused
        // handle also leaves the band without a child.
        if (b.child && b.child != wanted && IsWindow(b.child))
            ShowWindow(b.child, SW_HIDE);
        b.child = wanted;
        if (b.child && GetParent(b.child) != rb.hwnd)
            SetParent(b.child, rb.hwnd);
    }
    if (mask & RBBIM_CHILDSIZE) {
        b.cxMinChild = info.cxMinChild;
        b.cyMinChild = info.cyMinChild;
        // cyIntegral is the last of the three in the record, so its presence proves that cyChild
        // and cyMaxChild are there too.
        if (LYRA_HAS_FIELD(info, cyIntegral)) {
            b.cyChild = info.cyChild;
            b.cyMaxChild = info.cyMaxChild;
            b.cyIntegral = info.cyIntegral;
        }
    }
    if (mask & RBBIM_SIZE)
        b.cx = info.cx;
    if (mask & RBBIM_BACKGROUND)
        b.background = info.hbmBack;
    if (mask & RBBIM_ID)
        b.id = info.wID;
    // The mask bit alone is not enough: with a short record the field would lie beyond the
    // caller's memory.
    if ((mask & RBBIM_IDEALSIZE) && LYRA_HAS_FIELD(info, cxIdeal))
        b.cxIdeal = info.cxIdeal;
    if ((mask & RBBIM_LPARAM) && LYRA_HAS_FIELD(info, lParam))
        b.lParam = info.lParam;
    if ((mask & RBBIM_HEADERSIZE) && LYRA_HAS_FIELD(info, cxHeader))
        b.cxHeader = info.cxHeader;
}

void fillBandInfo(const Band& b, REBARBANDINFO& info) {
    const UINT mask = info.fMask;
    if (mask & RBBIM_STYLE)
        info.fStyle = b.style;
    if (mask & RBBIM_COLORS) {
        info.clrFore = b.fore;
        info.clrBack = b.back;
    }
    if ((mask & RBBIM_TEXT) && info.lpText && info.cch > 0) {
        // Room is kept for the terminator: with cch 5 the text "Address" comes back as "Addr" and
        // a null. The bytes go into the caller's buffer, and lpText itself is left as it is.
        const std::size_t n = std::min<std::size_t>(b.text.size(), info.cch - 1);
        std::memcpy(info.lpText, b.text.data(), n);
        info.lpText[n] = '\0';
    }
    if (mask & RBBIM_IMAGE)
        info.iImage = b.image;
    if (mask & RBBIM_CHILD)
        info.hwndChild = b.child;
    if (mask & RBBIM_CHILDSIZE) {
        info.cxMinChild = b.cxMinChild;
        info.cyMinChild = b.cyMinChild;
        if (LYRA_HAS_FIELD(info, cyIntegral)) {
            info.cyChild = b.cyChild;
            info.cyMaxChild = b.cyMaxChild;
            info.cyIntegral = b.cyIntegral;
        }
    }
    // Answers the width from the last layout; a hidden band has an empty rectangle and answers the
    // width asked for.
    if (mask & RBBIM_SIZE)
        info.cx = static_cast<UINT>(b.rect.right > b.rect.left ? b.rect.right - b.rect.left : static_cast<LONG>(b.cx));
    if (mask & RBBIM_BACKGROUND)
        info.hbmBack = b.background;
    if (mask & RBBIM_ID)
        info.wID = b.id;
    if ((mask & RBBIM_IDEALSIZE) && LYRA_HAS_FIELD(info, cxIdeal))
        info.cxIdeal = b.cxIdeal;
    if ((mask & RBBIM_LPARAM) && LYRA_HAS_FIELD(info, lParam))
        info.lParam = b.lParam;
    // This is the header width in effect, so a band whose cxHeader is 0 reports the measured
    // width.
    if ((mask & RBBIM_HEADERSIZE) && LYRA_HAS_FIELD(info, cxHeader))
        info.cxHeader = static_cast<UINT>(b.header);
}

// An index outside the list is allowed and sends uBand -1 with an empty mask, for news about the
// whole bar or a band already gone. SendMessage returns only after the receiver has handled it,
// and it may have changed the bands meanwhile, so do not trust an index or reference across this
// call.
void notifyBand(Rebar& rb, UINT code, int index) {
    if (!rb.notify)
        return;
    NMREBAR nm{};
    nm.hdr = NMHDR{rb.hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(rb.hwnd)), code};
    if (index >= 0 && index < static_cast<int>(rb.bands.size())) {
        const Band& b = rb.bands[static_cast<std::size_t>(index)];
        nm.dwMask = RBBIM_STYLE | RBBIM_ID | RBBIM_LPARAM;
        nm.uBand = static_cast<UINT>(index);
        nm.fStyle = b.style;
        nm.wID = b.id;
        nm.lParam = b.lParam;
    } else {
        nm.uBand = static_cast<UINT>(-1);
    }
    SendMessage(rb.notify, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// The visible band before `index` in the same row, or -1.
int previousInRow(const Rebar& rb, int index) {
    const Band& b = rb.bands[static_cast<std::size_t>(index)];
    for (int i = index - 1; i >= 0; --i) {
        const Band& p = rb.bands[static_cast<std::size_t>(i)];
        if (p.style & RBBS_HIDDEN)
            continue;
        // Rows are filled in index order, so if the nearest visible band lies in another row, no
        // earlier one can be in this row.
        return p.row == b.row ? i : -1;
    }
    return -1;
}
// Unlike previousInRow this looks past the end of the row; compare the rows where that matters.
int nextVisible(const Rebar& rb, int index) {
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < rb.bands.size(); ++i)
        if (!(rb.bands[i].style & RBBS_HIDDEN))
            return static_cast<int>(i);
    return -1;
}

bool onGripper(const Rebar& rb, int index, POINT pt) {
    if (index < 0)
        return false;
    const Band& b = rb.bands[static_cast<std::size_t>(index)];
    // Checks just the right limit, because the callers take the index from bandAt, which has
    // already placed the point inside the band.
    return b.gripper && pt.x < b.rect.left + kGripperWidth;
}

void beginDrag(Rebar& rb, int index, POINT pt) {
    rb.dragBand = index;
    rb.dragStart = pt;
    const int prev = previousInRow(rb, index);
    // The width at the start of the drag is the base for later moves. drag adds the whole distance
    // from dragStart to it, so limits hit on the way do not add up. Without a band before it there
    // is nothing to resize.
    rb.dragPreviousCx = prev >= 0 ? static_cast<UINT>(rb.bands[static_cast<std::size_t>(prev)].rect.right -
                                                      rb.bands[static_cast<std::size_t>(prev)].rect.left)
                                  : 0;
    // Without the capture, moves below the bar would not arrive, and those are what start a new
    // row.
    SetCapture(rb.hwnd);
    notifyBand(rb, RBN_BEGINDRAG, index);
}

// Gives the dragged band a row of its own at the end of the bar.
void moveToNewRow(Rebar& rb) {
    const auto at = static_cast<std::size_t>(rb.dragBand);
    const int next = nextVisible(rb, rb.dragBand);
    // If the band leading a row leaves, the next one takes over the break; otherwise the rest of
    // the row could slide up into the row above.
    if (next >= 0 && rb.bands[static_cast<std::size_t>(next)].row == rb.bands[at].row &&
        previousInRow(rb, rb.dragBand) < 0)
        rb.bands[static_cast<std::size_t>(next)].style |= RBBS_BREAK;
    Band moved = rb.bands[at];
    moved.style |= RBBS_BREAK;
    rb.bands.erase(rb.bands.begin() + static_cast<std::ptrdiff_t>(at));
    rb.bands.push_back(moved);
    // The drag goes on with the same band at its new index. References into rb.bands from before
    // the erase are no longer valid, which is why drag returns right after this call.
    rb.dragBand = static_cast<int>(rb.bands.size()) - 1;
    layoutRebar(rb);
    rb.dragPreviousCx = 0;
}

void drag(Rebar& rb, POINT pt) {
    Band& b = rb.bands[static_cast<std::size_t>(rb.dragBand)];
    // Down past the bar is tested first, then up out of the row, and what is left is a sideways
    // resize. With a bar height of 30 and a slack of 4, y 34 still resizes and y 35 makes a row.
    if (pt.y > rb.height + kRowDragSlack &&
        (previousInRow(rb, rb.dragBand) >= 0 || nextVisible(rb, rb.dragBand) >= 0)) {
        const bool alreadyAlone = previousInRow(rb, rb.dragBand) < 0 && nextVisible(rb, rb.dragBand) < 0;
        if (!alreadyAlone) {
            moveToNewRow(rb);
            rb.dragStart = pt;
            return;
        }
    }
    // Just the first band of a row below the top one can move up. Clearing the break is a request:
    // if its minimum does not fit above, the layout starts a row with it again.
    if (pt.y < b.rect.top - kRowDragSlack && previousInRow(rb, rb.dragBand) < 0 && b.row > 0) {
        // Up into the row above: the band no longer starts a row.
        b.style &= ~RBBS_BREAK;
        layoutRebar(rb);
        // The neighbour may be a different one now, so the start point and base width are taken
        // afresh; the old ones would make the next move jump.
        rb.dragStart = pt;
        const int prev = previousInRow(rb, rb.dragBand);
        rb.dragPreviousCx = prev >= 0 ? static_cast<UINT>(rb.bands[static_cast<std::size_t>(prev)].rect.right -
                                                          rb.bands[static_cast<std::size_t>(prev)].rect.left)
                                      : 0;
        return;
    }
    const int prev = previousInRow(rb, rb.dragBand);
    if (prev < 0)
        return;
    Band& p = rb.bands[static_cast<std::size_t>(prev)];
    // With a start width of 100, a press at x 110 and the mouse at 140, the band before wants 130.
    // If it begins at 0, the dragged one ends at 300 and the border is 2, the dragged band asks
    // for 300 - 130 - 2 = 168. Neither goes below its minimum.
    const int wanted = static_cast<int>(rb.dragPreviousCx) + (pt.x - rb.dragStart.x);
    p.cx = static_cast<UINT>(std::max(minimumWidth(rb, p), wanted));
    // The dragged band gives up (or takes) what the one before it takes.
    const int right = b.rect.right;
    b.cx = static_cast<UINT>(std::max(minimumWidth(rb, b), right - (p.rect.left + static_cast<int>(p.cx)) -
                                                               (rb.bandBorders() ? kBandBorder : 0)));
    layoutRebar(rb);
}

void endDrag(Rebar& rb) {
    if (rb.dragBand < 0)
        return;
    // dragBand is cleared before the capture is released, because ReleaseCapture sends
    // WM_CAPTURECHANGED, which calls endDrag again. That call then finds no drag, and the
    // notifications go out once.
    const int band = std::exchange(rb.dragBand, -1);
    if (GetCapture() == rb.hwnd)
        ReleaseCapture();
    notifyBand(rb, RBN_ENDDRAG, band);
    notifyBand(rb, RBN_LAYOUTCHANGED, -1);
}

Rebar* stateFor(HWND hwnd, UINT message, LPARAM lParam) {
    // Messages that come before WM_NCCREATE find no state and go to DefWindowProc. WM_NCCREATE
    // itself ends there too, by the default case, and so lets the creation continue.
    if (message == WM_NCCREATE) {
        auto fresh = std::make_unique<Rebar>();
        fresh->hwnd = hwnd;
        fresh->notify = reinterpret_cast<const CREATESTRUCT*>(lParam)->hwndParent;
        attachControlState(hwnd, std::move(fresh));
    }
    return rawState(hwnd);
}

LRESULT CALLBACK rebarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Rebar* rb = stateFor(hwnd, message, lParam);
    if (!rb)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // Both readings of lParam are made for every message but mean something just in the cases that
    // use them; nothing is dereferenced until validInfo.
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    auto* info = reinterpret_cast<REBARBANDINFO*>(lParam);
    // The shortest record accepted; fields beyond that size are checked one by one with
    // LYRA_HAS_FIELD.
    auto validInfo = [&] { return info && info->cbSize >= REBARBANDINFO_V3_SIZE; };
    auto validIndex = [&](WPARAM i) { return i < rb->bands.size(); };
    switch (message) {
    case WM_CREATE:
        layoutRebar(*rb);
        return 0;
    case WM_NCDESTROY: {
        destroyControlState<Rebar>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_SIZE:
        layoutRebar(*rb);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, since paintRebar fills it; erasing here as well would
        // flicker.
        return 1;
    case WM_PAINT: {
        // A DC in wParam comes from the sender: the whole client area is drawn into it, with no
        // BeginPaint and so without validating the update region.
        if (wParam) {
            RECT all{};
            GetClientRect(hwnd, &all);
            paintRebar(*rb, reinterpret_cast<HDC>(wParam), all);
            return 0;
        }
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintRebar(*rb, dc, ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFONT:
        rb->font = reinterpret_cast<HFONT>(wParam);
        // Header widths depend on the font, so repainting alone would not do.
        layoutRebar(*rb);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(rb->font);
    case WM_SETCURSOR: {
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(hwnd, &cursor);
        // A child without a cursor of its own passes this message up, so wParam tells whether the
        // mouse is really over the bar.
        if (reinterpret_cast<HWND>(wParam) == hwnd && onGripper(*rb, bandAt(*rb, cursor), cursor)) {
            SetCursor(LoadCursor(nullptr, IDC_SIZEALL));
            return TRUE;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_LBUTTONDOWN: {
        const int i = bandAt(*rb, pt);
        if (onGripper(*rb, i, pt))
            beginDrag(*rb, i, pt);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (rb->dragBand >= 0)
            drag(*rb, pt);
        return 0;
    case WM_LBUTTONUP:
        endDrag(*rb);
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd)
            endDrag(*rb);
        return 0;
    case WM_COMMAND:
        // The children's commands and notifications belong to the frame.
        return rb->notify ? SendMessage(rb->notify, message, wParam, lParam) : 0;
    case WM_NOTIFY:
        return rb->notify ? SendMessage(rb->notify, message, wParam, lParam) : 0;

    case RB_INSERTBAND: {
        if (!validInfo())
            return FALSE;
        Band b;
        applyBandInfo(*rb, b, *info);
        // An index of -1 or one past the end appends; it is not refused.
        const auto at = static_cast<int>(wParam);
        const std::size_t where =
            at < 0 || static_cast<std::size_t>(at) > rb->bands.size() ? rb->bands.size() : static_cast<std::size_t>(at);
        rb->bands.insert(rb->bands.begin() + static_cast<std::ptrdiff_t>(where), b);
        layoutRebar(*rb);
        return TRUE;
    }
    case RB_DELETEBAND: {
        if (!validIndex(wParam))
            return FALSE;
        notifyBand(*rb, RBN_DELETINGBAND, static_cast<int>(wParam));
        // The receiver of the notification may have removed bands, so the index is checked again
        // before it is used.
        if (!validIndex(wParam))
            return FALSE;
        const Band gone = rb->bands[wParam];
        if (gone.child && IsWindow(gone.child))
            ShowWindow(gone.child, SW_HIDE);
        rb->bands.erase(rb->bands.begin() + static_cast<std::ptrdiff_t>(wParam));
        // Later bands have moved down by one, so a drag index could now name another band; the
        // drag is dropped.
        rb->dragBand = -1;
        notifyBand(*rb, RBN_DELETEDBAND, -1);
        layoutRebar(*rb);
        return TRUE;
    }
    case RB_SETBANDINFO:
        if (!validInfo() || !validIndex(wParam))
            return FALSE;
        applyBandInfo(*rb, rb->bands[wParam], *info);
        layoutRebar(*rb);
        return TRUE;
    case RB_GETBANDINFO:
        if (!validInfo() || !validIndex(wParam))
            return FALSE;
        fillBandInfo(rb->bands[wParam], *info);
        return TRUE;
    case RB_GETBANDCOUNT:
        return static_cast<LRESULT>(rb->bands.size());
    case RB_GETROWCOUNT:
        return static_cast<LRESULT>(rb->rowHeights.size());
    case RB_GETROWHEIGHT:
        if (!validIndex(wParam) || (rb->bands[wParam].style & RBBS_HIDDEN))
            return 0;
        // The layout gives each visible band a row with an entry in rowHeights; the hidden ones,
        // whose row may be stale, were turned away above.
        return rb->rowHeights[static_cast<std::size_t>(rb->bands[wParam].row)];
    case RB_GETBARHEIGHT:
        return rb->height;
    case RB_GETRECT:
        if (!validIndex(wParam) || !lParam)
            return FALSE;
        *reinterpret_cast<RECT*>(lParam) = rb->bands[wParam].rect;
        return TRUE;
    case RB_GETBANDBORDERS: {
        if (!validIndex(wParam) || !lParam)
            return 0;
        // The RECT carries four edge widths, not a position: the header on the left, the margin on
        // the right and the child edge above and below.
        const Band& b = rb->bands[wParam];
        *reinterpret_cast<RECT*>(lParam) = RECT{b.header, (b.style & RBBS_CHILDEDGE) ? kChildEdge : 0, kRightMargin,
                                                (b.style & RBBS_CHILDEDGE) ? kChildEdge : 0};
        return 0;
    }
    // With duplicate ids the first band wins.
    case RB_IDTOINDEX:
        for (std::size_t i = 0; i < rb->bands.size(); ++i)
            if (rb->bands[i].id == wParam)
                return static_cast<LRESULT>(i);
        return -1;
    case RB_HITTEST: {
        auto* hit = reinterpret_cast<RBHITTESTINFO*>(lParam);
        if (!hit)
            return -1;
        // The gripper is tested before the caption because it lies inside the header. For a band
        // at 100 with a gripper of 10 and a header of 60, x 105 is the grabber, 150 the caption
        // and 170 the client.
        const int i = bandAt(*rb, hit->pt);
        hit->iBand = i;
        if (i < 0)
            hit->flags = RBHT_NOWHERE;
        else if (onGripper(*rb, i, hit->pt))
            hit->flags = RBHT_GRABBER;
        else if (hit->pt.x <
                 rb->bands[static_cast<std::size_t>(i)].rect.left + rb->bands[static_cast<std::size_t>(i)].header)
            hit->flags = RBHT_CAPTION;
        else
            hit->flags = RBHT_CLIENT;
        return i;
    }
    case RB_MAXIMIZEBAND:
    case RB_MINIMIZEBAND: {
        if (!validIndex(wParam))
            return 0;
        Band& b = rb->bands[wParam];
        if (message == RB_MINIMIZEBAND) {
            // The layout still hands spare room to the last band of a row, so a minimized band in
            // that place stays wide.
            b.cx = static_cast<UINT>(minimumWidth(*rb, b));
        } else if (lParam && b.cxIdeal) {
            // cxIdeal is the child's width alone: 200 with a header of 50 and a margin of 4 asks
            // for 254.
            b.cx = b.cxIdeal + static_cast<UINT>(b.header + kRightMargin);
        } else {
            // All the row can give: the others of its row down to their minimum.
            RECT client{};
            // With a client width of 500 and two others of minimum 80 plus a border of 2, the
            // others need 164 and this band asks for 336. A cx of 0 makes the layout fall back to
            // their minimum.
            GetClientRect(hwnd, &client);
            int others = 0;
            for (const Band& o : rb->bands)
                if (&o != &b && o.row == b.row && !(o.style & RBBS_HIDDEN))
                    others += minimumWidth(*rb, o) + (rb->bandBorders() ? kBandBorder : 0);
            for (Band& o : rb->bands)
                if (&o != &b && o.row == b.row)
                    o.cx = 0;
            b.cx = static_cast<UINT>(std::max(minimumWidth(*rb, b), static_cast<int>(client.right) - others));
        }
        layoutRebar(*rb);
        return 0;
    }
    case RB_SHOWBAND: {
        if (!validIndex(wParam))
            return FALSE;
        Band& b = rb->bands[wParam];
        // The band keeps its index and settings; the layout shows or hides the child to match.
        b.style = lParam ? (b.style & ~RBBS_HIDDEN) : (b.style | RBBS_HIDDEN);
        layoutRebar(*rb);
        return TRUE;
    }
    case RB_MOVEBAND: {
        // A negative target turns into a huge number and is refused by the range check.
        const auto to = static_cast<std::size_t>(lParam);
        if (!validIndex(wParam) || to >= rb->bands.size())
            return FALSE;
        Band moved = rb->bands[wParam];
        rb->bands.erase(rb->bands.begin() + static_cast<std::ptrdiff_t>(wParam));
        // The target counts after the removal: moving 0 to 2 in A, B, C gives B, C, A. The largest
        // target allowed is then the end of the shortened list, where insert is still valid.
        rb->bands.insert(rb->bands.begin() + static_cast<std::ptrdiff_t>(to), moved);
        layoutRebar(*rb);
        return TRUE;
    }
    case RB_SETBARINFO: {
        const auto* bar = reinterpret_cast<const REBARINFO*>(lParam);
        if (!bar || bar->cbSize < sizeof(REBARINFO))
            return FALSE;
        if (bar->fMask & RBIM_IMAGELIST)
            rb->images = bar->himl;
        return TRUE;
    }
    case RB_GETBARINFO: {
        auto* bar = reinterpret_cast<REBARINFO*>(lParam);
        if (!bar || bar->cbSize < sizeof(REBARINFO))
            return FALSE;
        if (bar->fMask & RBIM_IMAGELIST)
            bar->himl = rb->images;
        return TRUE;
    }
    case RB_SETPARENT:
        // Answers the previous receiver. Just the notifications move; the window's real parent
        // stays.
        return reinterpret_cast<LRESULT>(std::exchange(rb->notify, reinterpret_cast<HWND>(wParam)));
    case RB_SETBKCOLOR:
        // This merely marks the area, and WM_PAINT comes later, so the new colour is stored by the
        // time it is drawn.
        InvalidateRect(hwnd, nullptr, TRUE);
        return static_cast<LRESULT>(std::exchange(rb->background, static_cast<COLORREF>(lParam)));
    case RB_GETBKCOLOR:
        return static_cast<LRESULT>(rb->background);
    case RB_SETTEXTCOLOR:
        InvalidateRect(hwnd, nullptr, TRUE);
        return static_cast<LRESULT>(std::exchange(rb->textColor, static_cast<COLORREF>(lParam)));
    case RB_GETTEXTCOLOR:
        return static_cast<LRESULT>(rb->textColor);
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

#undef LYRA_HAS_FIELD

} // namespace

// Read from the window each time, so a style changed with SetWindowLongPtr counts from the next
// layout or paint.
DWORD Rebar::style() const { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }

ATOM registerRebarClass() {
    WNDCLASS wc{};
    // CS_GLOBALCLASS lets the other modules of the process create the control by its class name.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = rebarProc;
    wc.cbWndExtra = kControlExtraBytes;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = REBARCLASSNAME;
    return registerSystemClass(wc);
}

} // namespace lyra
