/*
 * Draws the song's tracks as fixed-height rows and turns mouse clicks into a selection or a mute
 * toggle. Painting and hit testing take their geometry from the same two rectangle functions, so
 * what is drawn is what can be clicked. Selection and mutes are kept here by track handle, not by
 * row, and the owner hears of changes through the optional callbacks. After the song's tracks
 * change, songChanged must run to drop handles that no longer resolve.
 */
#include "host/app/TrackList.h"

#include <mutex>
#include <string>

#include "host/SeqHost.h"
#include "host/app/UiFont.h"
#include "platform/com/OleString.h"

namespace lyra::host::app {

TrackList::TrackList(SeqHost& host, Events events) : host_(host), events_(std::move(events)) {
    registerClass(kClassName, 0, COLOR_WINDOW);
}

bool TrackList::create(HWND parent, const RECT& rect) {
    return AppWindow::create(kClassName, WS_EX_CLIENTEDGE, "", WS_CHILD | WS_VISIBLE, rect, parent, 2);
}

// The new selection is stored before the callback runs, so a callback that asks selectedTrack()
// gets the new track. The callback also fires when the track was selected already.
void TrackList::selectTrack(DWORD track) {
    selected_ = track;
    InvalidateRect(hwnd(), nullptr, FALSE);
    if (events_.selected)
        events_.selected(track);
}

RECT TrackList::rowRect(std::size_t index) const {
    if (index >= host_.song().tracks().size())
        return {};
    RECT client{};
    GetClientRect(hwnd(), &client);
    // Rows stack from the client top with no scroll offset: index 3 spans y 60 to 80.
    const int top = static_cast<int>(index) * kRowHeight;
    return {0, top, client.right, top + kRowHeight};
}

RECT TrackList::muteRect(std::size_t index) const {
    RECT r = rowRect(index);
    // An empty row is returned as it is; insetting it would give a rectangle with negative
    // coordinates. In a row 200 wide the box runs from x 178 to 196.
    if (r.right > r.left)
        r = {r.right - kMuteWidth, r.top + 2, r.right - 4, r.bottom - 2};
    return r;
}

void TrackList::songChanged() {
    // Tracks that are gone lose their mute and their selection.
    std::lock_guard lock(host_.mutex());
    // erase returns the following element, so the loop goes on without touching the removed
    // iterator.
    for (auto it = muted_.begin(); it != muted_.end();)
        it = host_.song().track(*it) ? std::next(it) : muted_.erase(it);
    // Handle 0 stands for no selection. The selected callback is not called when the selection is
    // dropped here.
    if (selected_ && !host_.song().track(selected_))
        selected_ = 0;
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void TrackList::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd(), &ps);
    RECT client{};
    GetClientRect(hwnd(), &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ oldFont = SelectObject(dc, uiFont());
    SetBkMode(dc, TRANSPARENT);
    // Held until the function returns, because the loop works on references into the song's
    // tracks.
    std::lock_guard lock(host_.mutex());
    const auto& tracks = host_.song().tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const Track& t = *tracks[i];
        RECT row = rowRect(i);
        const bool selected = t.handle == selected_;
        if (selected)
            FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        std::string name = utf16ToUtf8(t.props.name);
        if (name.empty())
            name = i == 0 ? "(conductor)" : "(track)";
        char text[64];
        std::snprintf(text, sizeof text, "%zu", i);
        RECT number{row.left + 4, row.top, row.left + 24, row.bottom};
        DrawText(dc, text, -1, &number, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        // The columns are measured from the right edge: in a row 200 wide the name ends at 134,
        // the channel takes 136 to 174 and the mute box starts at 178. Longer names end in an
        // ellipsis.
        RECT nameRect{row.left + 26, row.top, row.right - kMuteWidth - 44, row.bottom};
        DrawText(dc, name.c_str(), -1, &nameRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        // Channels are stored from zero and shown from one, so 0 reads "ch 1".
        if (t.props.channel != kNoChannel)
            std::snprintf(text, sizeof text, "ch %d", t.props.channel + 1);
        else
            std::snprintf(text, sizeof text, "-");
        RECT channel{row.right - kMuteWidth - 42, row.top, row.right - kMuteWidth - 4, row.bottom};
        DrawText(dc, text, -1, &channel, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        if (i == 0)
            continue; // the conductor track sounds nothing to mute
        RECT box = muteRect(i);
        const bool muted = muted_.contains(t.handle);
        FillRect(dc, &box, GetSysColorBrush(muted ? COLOR_3DSHADOW : COLOR_BTNFACE));
        DrawEdge(dc, &box, muted ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        SetTextColor(dc, muted ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNTEXT));
        DrawText(dc, "M", 1, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd(), &ps);
}

LRESULT TrackList::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_LBUTTONDOWN: {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const auto& tracks = host_.song().tracks();
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            const RECT row = rowRect(i), box = muteRect(i);
            // PtInRect leaves out the bottom edge, so y 20 belongs to row 1 and not to row 0. A
            // click below the last row changes nothing.
            if (!PtInRect(&row, p))
                continue;
            const DWORD handle = tracks[i]->handle;
            // The mute box lies inside its row, so it is tested before the click counts as a
            // selection. Row 0 has no box drawn, and a click at that spot selects the row.
            if (i > 0 && PtInRect(&box, p)) {
                const bool muted = !muted_.contains(handle);
                if (muted)
                    muted_.insert(handle);
                else
                    muted_.erase(handle);
                InvalidateRect(hwnd(), nullptr, FALSE);
                if (events_.muteChanged)
                    events_.muteChanged(handle, muted);
            } else {
                selectTrack(handle);
            }
            return 0;
        }
        return 0;
    }
    default:
        return AppWindow::onMessage(message, wParam, lParam);
    }
}

} // namespace lyra::host::app
