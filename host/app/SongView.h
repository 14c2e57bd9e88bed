#pragma once
// The song view: a piano roll of one track. Its blocks are shaded spans,
// its notes bars at their key (the selected ones highlighted), the song's
// chord-name events labels along the top, the track's pitch bends a line in
// a lane under the notes, the song position a line across.
//
// The mouse selects as the host's user selects: a click on a note selects
// it alone, Shift+click adds or removes it, a drag from an empty place
// selects what its rectangle touches (with Shift, adds it). The selection is
// the host's, which the palettes read. Keys: + and - zoom, Left, Right,
// Up, Down, Page Up and Page Down scroll, Home goes to the song's start.
// While the song plays the view follows the position.

#include <string>
#include <unordered_map>
#include <vector>

#include "core/host/SeqRecords.h"
#include "host/app/AppWindow.h"
#include "platform/win32/WinTypes.h"

namespace lyra::host {
class SeqHost;
struct Block;
} // namespace lyra::host

namespace lyra::host::app {

struct NoteRef {
    SEQKEY key;
    INT64 start; // song position
    INT64 duration;
    BYTE pitch;
};

class SongView final : public AppWindow {
public:
    static constexpr const char* kClassName = "LyraSongView";
    static constexpr int kHeaderHeight = 34; // chord labels and the bar ruler
    static constexpr int kBendLaneHeight = 64;
    static constexpr int kKeyHeight = 8;
    static constexpr int kDefaultPixelsPerQuarter = 40;

    explicit SongView(SeqHost& host);
    bool create(HWND parent, const RECT& rect);

    void setTrack(DWORD track);
    DWORD track() const { return track_; }
    // The notes of the track by song position (then as the block orders them).
    std::vector<NoteRef> notesInTimeOrder() const;
    // Client coordinates of a note's bar (empty when it is off the view).
    RECT noteRect(const NoteRef& note) const;
    // Scrolls so that the note is in view.
    void ensureVisible(const NoteRef& note);

    int pixelsPerQuarter() const { return pixelsPerQuarter_; }
    // Zooms about the left edge; clamped between showing the whole song and 320 pixels a quarter.
    void setZoom(int pixelsPerQuarter);
    void zoomToFit();
    INT64 leftTick() const { return leftTick_; }
    void scrollToTick(INT64 tick);
    int topKey() const { return topKey_; }
    // Follows the song position while it plays: called with every position the host reports.
    void followPosition(INT64 ticks, bool playing);
    // The song changed: scroll bars and picture.
    void songChanged();

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paint(HDC dc, const RECT& clip);
    void paintHeader(HDC dc, const RECT& client);
    void paintNotes(HDC dc, const RECT& area);
    void paintBends(HDC dc, const RECT& lane);
    // The longest note of the block (ticks).
    INT64 longestNote(const Block& block) const;
    struct ChordMark {
        INT64 tick;
        std::string label;
    };
    struct BendMark {
        INT64 tick;
        int value; // 0..16383, 8192 the centre
    };
    struct Cache {
        UINT64 revision = ~UINT64{0};
        std::vector<ChordMark> chords;                          // the song's chord names by position
        std::unordered_map<DWORD, std::vector<BendMark>> bends; // each block's bends by position
    };
    const Cache& cached() const;
    RECT notesArea() const;
    RECT bendLane() const;
    int xOf(INT64 tick) const;
    INT64 tickAt(int x) const;
    int minimumZoom() const;
    void updateScrollBars();
    void onButtonDown(POINT p, bool shift);
    void onButtonUp(POINT p);
    void selectInRectangle(const RECT& r, bool add);
    void onScroll(int bar, WORD code);
    bool onKey(UINT vk);

    SeqHost& host_;
    DWORD track_ = 0;
    int pixelsPerQuarter_ = kDefaultPixelsPerQuarter;
    INT64 leftTick_ = 0;
    int topKey_ = 96;
    INT64 position_ = 0;
    bool banding_ = false;
    bool bandAdd_ = false;
    POINT bandFrom_{};
    POINT bandTo_{};
    mutable std::unordered_map<DWORD, INT64> longest_;
    mutable Cache cache_;
    mutable UINT64 longestRevision_ = ~UINT64{0};
};

} // namespace lyra::host::app
