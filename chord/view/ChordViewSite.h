#pragma once
// What the chord logic asks of the window layer: the chord view implements
// it over its frame (selected track and block, the note palette, the
// recording flag, the track and block lists) and its own controls (buttons,
// label, fretboard). Tests implement it too.

#include "chord/palette/NotePaletteValues.h"
#include "core/host/SeqRecords.h"

namespace strumline {

class ChordViewSite {
public:
    // Whether the view sits in its frame; without one input does nothing.
    virtual bool HasFrame() const = 0;
    // The frame's selected track and block handles, 0 when none.
    virtual DWORD SelectedTrack() const = 0;
    virtual DWORD SelectedBlock() const = 0;
    // The note palette of the frame.
    virtual NotePalettePort& NotePalette() = 0;
    // Real-time chord recording is on (checked against the transport).
    virtual BOOL IsRecording() = 0;
    // A queued track or block notification, for the frame's lists.
    virtual void UpdateTrackAndBlockLists(const SEQNOTIFY& notify) = 0;

    // The current root, type or position changed: check the buttons, redraw
    // the label and the fretboard.
    virtual void ChordChanged() = 0;
    // The fretboard's tuning or notes changed: redraw it.
    virtual void RedrawFretboard() = 0;
    // Post the message that works off the change queue (WM_USER + 0x50).
    virtual void PostWorkOffQueue() = 0;

protected:
    ~ChordViewSite() = default;
};

} // namespace strumline
