#pragma once
// What the chord view needs of the frame it sits in: the track and block
// that entered notes go to, the note palette, the recording flag, and the
// track and block lists the song's changes keep current. The chord page's
// frame implements it; in a frame that does not, the view enters nothing
// (no track, no block) and reads the palette's own values.

#include "chord/palette/NotePaletteValues.h"
#include "core/host/SeqRecords.h"

namespace strumline {

class ChordViewFrame {
public:
    // The selected track and block handles, 0 when none.
    virtual DWORD SelectedTrack() const = 0;
    virtual DWORD SelectedBlock() const = 0;
    virtual NotePalettePort& NotePalette() = 0;
    // Real-time chord recording is on, checked against the transport.
    virtual BOOL IsRecording() = 0;
    // A queued track or block notification the view worked off.
    virtual void UpdateTrackAndBlockLists(const SEQNOTIFY& notify) = 0;
    // The view's initial update has read its profile values: the frame
    // loads the note palette's values now.
    virtual void ChordViewStarted() = 0;

protected:
    ~ChordViewFrame() = default;
};

} // namespace strumline
