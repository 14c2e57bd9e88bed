#pragma once
// What the chord frame's track and block lists show, read from the song:
// every track but the first that has a block, named by its record or
// "Track" and its number; the blocks of a track, named by their records or
// "Block" and a running number of the unnamed ones.

#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"

class COMPSDoc;

namespace strumline {

struct ListEntry {
    std::string text;
    DWORD track = 0;
    DWORD block = 0; // 0 in the track list
};

// Under a read lock; empty when the song cannot be read.
std::vector<ListEntry> ListTracks(COMPSDoc& doc);
std::vector<ListEntry> ListBlocks(COMPSDoc& doc, DWORD track);

// Whether the track is one the track list offers: a MIDI track with a block.
bool IsListableTrack(COMPSDoc& doc, DWORD track);
// Whether the track still has a block of any kind.
bool TrackHasBlocks(COMPSDoc& doc, DWORD track);

// The index a list of count entries selects for a wanted index: beyond the
// list the last entry, below it the first; -1 for an empty list.
int ClampSelection(int wanted, int count);

} // namespace strumline
