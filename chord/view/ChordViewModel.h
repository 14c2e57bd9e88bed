#pragma once
// The chord view's state and its work on the song, without its window: the
// current chord (root, type, position), the fretboard with its voicing
// tables, the per-string channels and the tuning with their profile values,
// the chord list built from the song's chord-name events, following the song
// position, and the queue of host notifications.

#include <string>

#include "chord/fretboard/Fretboard.h"
#include "chord/list/CPosList1.h"
#include "chord/profile/ChordProfile.h"
#include "chord/setup/SetupDialogModel.h"
#include "chord/view/ChordViewSite.h"
#include "core/access/CNotifyQueue.h"

class COMPSDoc;
class CObject;

namespace strumline {

class ChordViewModel {
public:
    ChordViewModel(COMPSDoc& doc, ChordViewSite& site, ChordProfile& profile);

    // The view's initial update: chord C Maj in the position of "ChordPos",
    // the chord list and the chord in force at the song position, then the
    // channels, the tuning and the user chord file from the profile.
    void Start();
    // The view's destruction: saves channels and tuning.
    void SaveProfile();

    // ---- the chord -------------------------------------------------------------------
    // Each tells the fretboard, which loads the chord; invalid indices are
    // ignored.
    void SelectRoot(BYTE root);
    void SelectType(BYTE type);
    void SelectPosition(BYTE position);
    BYTE Root() const { return root_; }
    BYTE Type() const { return type_; }
    BYTE Position() const { return position_; }
    Fretboard& Board() { return board_; }
    const Fretboard& Board() const { return board_; }

    // ---- channels and tuning -----------------------------------------------------------
    int Channel(BYTE string) const { return channels_[string]; }
    int TuningVariation() const { return variation_; }
    const Voicing& UserTuning() const { return userTuning_; }
    // The open strings of the variation go to the fretboard, which redraws;
    // the notes on display stay.
    void ApplyTuning();
    // The setup dialog as it opens, and what OK gives back.
    SetupDialogModel MakeSetupDialog() const;
    void TakeSetup(const SetupDialogModel::Result& result);

    // ---- user chord files ---------------------------------------------------------------
    void OpenUserChordFile(const std::string& path);
    enum class SaveResult { Saved, WrongExtension, WriteFailed };
    // Writes the custom table when the extension is exactly "CHD"; the path
    // is remembered as "UserChord" once written.
    SaveResult SaveUserChordFile(const std::string& path);

    // ---- the song ---------------------------------------------------------------------
    // The chord-name events of the first block of the first track.
    void BuildChordList();
    // WM_USER + 0x64: shows the chord named last at or before the position,
    // walking on from where the last follow stopped (from the head when the
    // position went back).
    void FollowSong(LONG position);
    // The same walk from the head: at start and when recording starts.
    void FollowFromHead(LONG position);
    const CPosList1& ChordList() const { return chordList_; }

    // ---- notifications -----------------------------------------------------------------
    // OnUpdate with the document's hint.
    void OnHint(CObject* hint);
    // WM_USER + 0x50: every queued entry, in order.
    void WorkOffQueue();
    const CNotifyQueue& Queue() const { return queue_; }

private:
    void Follow(LONG position, bool fromHead);
    void ShowChord(BYTE root, BYTE type);
    void QueueObjectNotify(const SEQNOTIFY& notify);
    bool FoldBlockRemoval(const SEQNOTIFY& notify);
    void WorkOffEvent(const SEQNOTIFY& notify);
    // Whether the event at an address reads as a chord-name event.
    bool IsChordNameAt(const SEQKEY& at);
    POSITION FindEntry(const SEQKEY& address) const;

    COMPSDoc& doc_;
    ChordViewSite& site_;
    ChordProfile& profile_;
    Fretboard board_;
    BYTE root_ = 0;
    BYTE type_ = 0;
    BYTE position_ = kPositionHi;
    std::array<int, kStringCount> channels_ = {0, 1, 2, 3, 4, 5};
    int variation_ = 0;
    Voicing userTuning_ = kStandardTuning;

    CPosList1 chordList_;
    POSITION cursor_ = nullptr;
    LONG lastPosition_ = 0;
    CNotifyQueue queue_;
    bool workOffPosted_ = false;
    bool songReplaced_ = false;
};

} // namespace strumline
