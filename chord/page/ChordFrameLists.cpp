/*
 * Reads the song's tracks and blocks into plain entries for the frame's two lists and answers
 * whether a track belongs there. Each function that reads the song holds a read lock for its whole
 * walk, so cursor and handles stay consistent, and copies the text out before releasing a record.
 * A find call that fails, or a handle or cursor of 0, ends a walk.
 */
#include "chord/page/ChordFrameLists.h"

#include <algorithm>

#include "core/access/EventRecord.h"
#include "core/doc/COMPSDoc.h"
#include "core/doc/CReadLock.h"
#include "platform/com/OleString.h"

namespace strumline {
namespace {

constexpr DWORD kTrackMask = SEQKIND_MIDI;
constexpr DWORD kBlockMask = SEQKIND_MIDI;
constexpr DWORD kNamedBlockMask = SEQMASK_WITH_NAME | SEQKIND_MIDI;

// Takes no lock itself; its callers hold one. The record is released whether or not a block was
// found.
bool HasFirstBlock(COMPSDoc& doc, DWORD track, DWORD mask) {
    DWORD block = 0, cursor = 0;
    SEQBLOCK record{};
    const BOOL found = doc.FindFirstBlock(track, &block, &record, &cursor, mask);
    lyra::freeBlockName(record);
    return found && block != 0;
}

} // namespace

std::vector<ListEntry> ListTracks(COMPSDoc& doc) {
    std::vector<ListEntry> entries;
    CReadLock lock(&doc);
    DWORD track = 0, cursor = 0;
    SEQTRACK record{};
    const BOOL first = doc.FindFirstTrack(&track, &record, &cursor, kTrackMask);
    lyra::freeTrackName(record);
    // The first track is the song's conductor track; it is never offered.
    if (!first || track == 0 || cursor == 0)
        return entries;
    // The first find only positioned the cursor past the conductor track, so listing starts with
    // the second.
    while (doc.FindNextTrack(&track, &record, &cursor, kTrackMask) && track != 0) {
        if (HasFirstBlock(doc, track, kBlockMask)) {
            const std::string name = record.name ? lyra::oleToUtf8(record.name) : std::string();
            entries.push_back({name.empty() ? "Track" + std::to_string(record.number) : name, track, 0});
        }
        lyra::freeTrackName(record);
        if (cursor == 0)
            break;
    }
    // Covers the record of the call that ended the loop.
    lyra::freeTrackName(record);
    return entries;
}

std::vector<ListEntry> ListBlocks(COMPSDoc& doc, DWORD track) {
    std::vector<ListEntry> entries;
    if (track == 0)
        return entries;
    CReadLock lock(&doc);
    DWORD block = 0, cursor = 0;
    SEQBLOCK record{};
    int unnamed = 0;
    BOOL found = doc.FindFirstBlock(track, &block, &record, &cursor, kNamedBlockMask);
    while (found && block != 0) {
        const std::string name = record.name ? lyra::oleToUtf8(record.name) : std::string();
        // The counter advances only for unnamed blocks: "Intro", "", "" become "Intro", "Block1",
        // "Block2".
        entries.push_back({name.empty() ? "Block" + std::to_string(++unnamed) : name, track, block});
        lyra::freeBlockName(record);
        if (cursor == 0)
            break;
        found = doc.FindNextBlock(track, &block, &record, &cursor, kNamedBlockMask);
    }
    lyra::freeBlockName(record);
    return entries;
}

bool IsListableTrack(COMPSDoc& doc, DWORD track) {
    CReadLock lock(&doc);
    SEQTRACK record{};
    const BOOL read = doc.ReadTrack(track, &record, kTrackMask);
    // Copied before the record is released.
    const DWORD kind = record.kind;
    lyra::freeTrackName(record);
    return read && kind == SEQKIND_MIDI && HasFirstBlock(doc, track, kBlockMask);
}

bool TrackHasBlocks(COMPSDoc& doc, DWORD track) {
    CReadLock lock(&doc);
    return HasFirstBlock(doc, track, kBlockMask);
}

int ClampSelection(int wanted, int count) {
    // std::clamp needs its lower bound not above the upper, which an empty list would break with 0
    // and -1. Otherwise wanted 5 of 3 entries gives 2.
    if (count <= 0)
        return -1;
    return std::clamp(wanted, 0, count - 1);
}

} // namespace strumline
