#pragma once
// The track list: one row a track (its number, name, channel and a mute
// box). A click on a row shows that track in the song view; a click on the
// mute box mutes or unmutes it.

#include <functional>
#include <set>

#include "host/app/AppWindow.h"

namespace lyra::host {
class SeqHost;
}

namespace lyra::host::app {

class TrackList final : public AppWindow {
public:
    static constexpr const char* kClassName = "LyraTrackList";
    static constexpr int kRowHeight = 20;
    static constexpr int kMuteWidth = 22;

    struct Events {
        std::function<void(DWORD track)> selected;
        std::function<void(DWORD track, bool muted)> muteChanged;
    };
    TrackList(SeqHost& host, Events events);
    bool create(HWND parent, const RECT& rect);

    DWORD selectedTrack() const { return selected_; }
    void selectTrack(DWORD track);
    bool muted(DWORD track) const { return muted_.contains(track); }
    // Client rectangle of a row and of its mute box (empty when no such row).
    RECT rowRect(std::size_t index) const;
    RECT muteRect(std::size_t index) const;
    void songChanged();

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paint();

    SeqHost& host_;
    Events events_;
    DWORD selected_ = 0;
    std::set<DWORD> muted_;
};

} // namespace lyra::host::app
