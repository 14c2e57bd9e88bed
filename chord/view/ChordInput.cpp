/*
 * Turns presses and releases of chord inputs into sounding notes and song events. Press stores the
 * input, the name mode and the song position and starts the monitor; Release stops the monitor,
 * enters the notes through EnterStrings and clears the pending state. A pressTime_ of -1 means
 * that no entry is pending, and nameMode_ carries the spelling from the press to InsertChordName.
 * The root, type, string channels and chord list come from the view model, the selected track and
 * block from the site.
 */
#include "chord/view/ChordInput.h"

#include <span>

#include "chord/StrumlineIds.h"
#include "core/access/EventRecord.h"
#include "core/doc/CEditGroup.h"
#include "core/doc/COMPSDoc.h"
#include "core/doc/CReadLock.h"

namespace strumline {
namespace {

constexpr BYTE kNoteOffVelocity = 64;
constexpr BYTE kMaxNote = 127;
constexpr DWORD kAllFields = 0xFFFF;

struct StringRange {
    BYTE first;
    BYTE last;
};

// Gives an inclusive range of zero-based string indices: input 2 gives 2 to 2, input 6 gives 3 to
// 5. Other values, such as 7 or the monitor's 8, give all strings.
StringRange StringsOf(int input) {
    if (input >= 0 && input < kStringCount) {
        return {static_cast<BYTE>(input), static_cast<BYTE>(input)};
    }
    if (input == kInputFourToSix) {
        return {3, 5};
    }
    return {0, kStringCount - 1};
}

} // namespace

int NameModeForKeys(bool ctrlDown, bool altDown) {
    if (ctrlDown) {
        return kNameSharp;
    }
    return altDown ? kNameFlat : kNameWithout;
}

ChordInput::ChordInput(COMPSDoc& doc, ChordViewModel& view, ChordViewSite& site)
    : doc_(doc), view_(view), site_(site) {}

// Notes may still be sounding here, and StopMonitor ends them through doc_, so the document has to
// outlive this object.
ChordInput::~ChordInput() { StopMonitor(); }

// The ranges are tested in ascending order, so each block of ids must end where the next begins;
// the offset within a block is the input index. ID_FIRST_FLAT_INPUT + 6 presses input 6, strings 4
// to 6, with a flat chord name.
BOOL ChordInput::OnCommand(UINT id) {
    if (id >= ID_FIRST_INPUT && id < ID_FIRST_FLAT_INPUT) {
        Press(static_cast<int>(id - ID_FIRST_INPUT), kNameWithout);
    } else if (id >= ID_FIRST_FLAT_INPUT && id < ID_FIRST_SHARP_INPUT) {
        Press(static_cast<int>(id - ID_FIRST_FLAT_INPUT), kNameFlat);
    } else if (id >= ID_FIRST_SHARP_INPUT && id < ID_NAME_ONLY_FLAT) {
        Press(static_cast<int>(id - ID_FIRST_SHARP_INPUT), kNameSharp);
    } else if (id == ID_NAME_ONLY_FLAT) {
        ChordNameOnly(kNameOnlyFlat);
    } else if (id == ID_NAME_ONLY_SHARP) {
        ChordNameOnly(kNameOnlySharp);
    } else if (id == ID_KEY_MONITOR) {
        KeyMonitor();
    } else if (id == ID_STEP_FORWARD || id == ID_STEP_BACK) {
        StepSongPosition(id == ID_STEP_FORWARD);
    } else {
        return FALSE;
    }
    return TRUE;
}

void ChordInput::Press(int input, int nameMode) {
    if (!site_.HasFrame()) {
        return;
    }
    pressedInput_ = input;
    nameMode_ = nameMode;
    if (pressTime_ != -1) {
        return; // held already, or the key repeats
    }
    StartMonitor(input);
    LONG position = 0;
    // The monitor input gets no press time, so OnKeyRelease does not take it for a pending entry.
    if (input <= kInputAll && doc_.GetSongPosition(&position)) {
        pressTime_ = position;
    }
}

void ChordInput::Release(int input) {
    // Comes before the checks below, so that the sound ends even when nothing can be entered.
    StopMonitor();
    if (input > kInputAll) {
        return;
    }
    if (site_.SelectedTrack() == 0 || site_.SelectedBlock() == 0) {
        ClearPress();
        return;
    }
    LONG position = 0;
    const BOOL known = doc_.GetSongPosition(&position);
    if (site_.IsRecording()) {
        if (pressTime_ != -1 && known) {
            const LONG length = position - pressTime_;
            // Pressed at 960 and released at 1440 enters notes at 960 lasting 480 ticks. A length
            // of 0 must not go on to EnterStrings, which would replace it with the palette's
            // length; a negative one arises when the song position jumped back.
            if (length > 0) {
                EnterStrings(input, pressTime_, length);
            }
        }
    } else if (known) {
        EnterStrings(input, position, 0);
        StepSongPosition(true);
    }
    ClearPress();
}

// Press takes a new press for a repeat as long as pressTime_ is not -1, so a finished entry has to
// pass through here.
void ChordInput::ClearPress() {
    pressTime_ = -1;
    pressedInput_ = -1;
    nameMode_ = kNameNone;
}

BOOL ChordInput::OnKeyRelease() {
    if (pressTime_ >= 0 && pressedInput_ >= 0) {
        Release(pressedInput_);
        return TRUE;
    }
    if (keyMonitor_) {
        StopMonitor();
        keyMonitor_ = false;
    }
    return FALSE;
}

void ChordInput::ReleasePending() {
    if (pressTime_ >= 0 && pressedInput_ >= 0) {
        Release(pressedInput_);
    }
}

void ChordInput::KeyMonitor() {
    if (keyMonitor_) {
        return;
    }
    StartMonitor(kInputMonitor);
    keyMonitor_ = true;
}

NOTEPALETTE ChordInput::ReadPalette() {
    // What a missing component leaves: the palette's own defaults.
    NOTEPALETTE values = kDefaultNotePalette;
    site_.NotePalette().ReadValues(&values);
    return values;
}

DWORD ChordInput::TicksPerQuarter() {
    DWORD ticks = 0;
    if (!doc_.GetTicksPerQuarter(&ticks) || ticks == 0) {
        ticks = kDefaultTicksPerQuarter;
    }
    return ticks;
}

void ChordInput::EnterStrings(int input, LONG start, LONG length) {
    const NOTEPALETTE values = ReadPalette();
    if (length == 0) {
        length = NoteLength(values, TicksPerQuarter());
    }
    // Stays open to the end of the method, so the chord name and all notes share one group.
    CEditGroup group(&doc_, IDS_INSERT_EVENTS);
    if (!doc_.IsEditing()) {
        return;
    }
    if (nameMode_ == kNameOnlySharp || nameMode_ == kNameOnlyFlat) {
        return;
    }
    if (nameMode_ == kNameSharp || nameMode_ == kNameFlat) {
        InsertChordName(start);
    }
    const StringRange range = StringsOf(input);
    for (BYTE s = range.first; s <= range.last; ++s) {
        const BYTE note = view_.Board().ChordNote(s, view_.Root(), view_.Type());
        // Values from kMutedNote up stand for strings that do not sound, so a chord can enter
        // fewer notes than its range has strings.
        if (note < kMutedNote) {
            InsertNote(start, note, values.velocity, view_.Channel(s), length);
        }
    }
}

void ChordInput::InsertNote(LONG start, BYTE note, BYTE velocity, int channel, LONG length) {
    const DWORD track = site_.SelectedTrack();
    const DWORD block = site_.SelectedBlock();
    if (track == 0 || block == 0) {
        return;
    }
    SEQBLOCK blockRecord;
    if (!doc_.ReadBlock(track, block, &blockRecord, SEQKIND_MIDI)) {
        return;
    }
    lyra::freeBlockName(blockRecord);
    // Note times count from the start of the block: position 960 in a block starting at 480
    // becomes 480. A position before the block would be negative and is entered at 0.
    INT64 time = static_cast<INT64>(start) - blockRecord.start;
    if (time < 0) {
        time = 0;
    }
    SEQEVENT record{};
    record.kind = SEQEV_NOTE;
    record.channel = static_cast<DWORD>(channel);
    record.time = time;
    record.unit = SEQUNIT_TICKS;
    record.u40.duration = static_cast<DWORD>(length);
    record.u44.bytes.key = note > kMaxNote ? kMaxNote : note;
    record.u44.bytes.velocity = velocity;
    record.u44.bytes.offVelocity = kNoteOffVelocity;
    doc_.AddEvent(track, block, &record, nullptr, FALSE);
}

// Uses the first block of the first MIDI track, not the selected one, which is where
// BuildChordList looks for names. Root and type come from the view, the spelling from nameMode_; a
// mode without a name gives FALSE.
BOOL ChordInput::InsertChordName(LONG time) {
    DWORD track = 0;
    DWORD cursor = 0;
    SEQTRACK trackRecord;
    if (!doc_.FindFirstTrack(&track, &trackRecord, &cursor, SEQKIND_MIDI)) {
        return FALSE;
    }
    lyra::freeTrackName(trackRecord);
    DWORD block = 0;
    SEQBLOCK blockRecord;
    if (track == 0 || !doc_.FindFirstBlock(track, &block, &blockRecord, &cursor, SEQMASK_OBJECTS)) {
        return FALSE;
    }
    lyra::freeBlockName(blockRecord);
    if (block == 0) {
        return FALSE;
    }
    Spelling spelling;
    if (nameMode_ == kNameSharp || nameMode_ == kNameOnlySharp) {
        spelling = Spelling::Sharp;
    } else if (nameMode_ == kNameFlat || nameMode_ == kNameOnlyFlat) {
        spelling = Spelling::Flat;
    } else {
        return FALSE;
    }
    ChordNameData data = MakeChordNameData(view_.Root(), view_.Type(), spelling);
    SEQEVENT record{};
    record.kind = SEQEV_META;
    record.time = time;
    record.unit = SEQUNIT_TICKS;
    record.u40.dataLength = kChordNameDataLength;
    // The record only points into data, so data must stay in scope until the event is written or
    // added.
    record.u44.data = data.data();

    // A chord name already at that tick is replaced, not doubled.
    POSITION p = view_.ChordList().GetHeadPosition();
    while (p) {
        CPos1* entry = nullptr;
        view_.ChordList().GetNext(&p, &entry);
        if (entry->m_time == time) {
            return doc_.WriteEvent(entry->m_track, entry->m_block, &entry->m_event, &record, kAllFields, FALSE);
        }
        // Stopping early relies on the chord list being in ascending time order.
        if (entry->m_time > time) {
            break;
        }
    }
    return doc_.AddEvent(track, block, &record, nullptr, FALSE);
}

void ChordInput::ChordNameOnly(int nameMode) {
    // Must be set before the insertion, because InsertChordName takes the spelling from it.
    nameMode_ = nameMode;
    CEditGroup group(&doc_, IDS_INSERT_EVENTS);
    if (!doc_.IsEditing()) {
        return;
    }
    LONG position = 0;
    // The song position moves on only when the name was entered.
    if (doc_.GetSongPosition(&position) && InsertChordName(position)) {
        StepSongPosition(true);
        nameMode_ = kNameNone;
    }
}

void ChordInput::StepSongPosition(bool forward) {
    LONG position = 0;
    if (!doc_.GetSongPosition(&position)) {
        return;
    }
    const LONG step = NoteValueTicks(ReadPalette(), TicksPerQuarter());
    // Computed in 64 bits because the sum can exceed a LONG: 2147483000 + 960 is 2147483960 and is
    // cut to 2147483647. Stepping back 480 from 100 gives -380 and ends at 0.
    long long next = forward ? static_cast<long long>(position) + step : static_cast<long long>(position) - step;
    if (next < 0) {
        next = 0;
    }
    if (next > 0x7FFFFFFF) {
        next = 0x7FFFFFFF;
    }
    doc_.SetSongPosition(static_cast<LONG>(next));
}

void ChordInput::StartMonitor(int input) {
    StopMonitor();
    const NOTEPALETTE values = ReadPalette();
    const StringRange range = StringsOf(input);
    CReadLock lock(&doc_);
    for (BYTE s = range.first; s <= range.last; ++s) {
        const BYTE note = view_.Board().ChordNote(s, view_.Root(), view_.Type());
        if (note >= kMutedNote) {
            continue;
        }
        const DWORD track = site_.SelectedTrack();
        if (track == 0) {
            return; // nothing sounds without a track
        }
        SEQTRACK trackRecord;
        if (!doc_.ReadTrack(track, &trackRecord, SEQKIND_MIDI)) {
            continue;
        }
        lyra::freeTrackName(trackRecord);
        SEQEVENT record{};
        record.kind = SEQEV_NOTE;
        record.object = nullptr;
        record.playerData = trackRecord.playerData;
        // The track's own channel wins if it is in 0 to 15; any other value leaves the choice to
        // the string's channel.
        record.channel = trackRecord.channel <= 15 ? trackRecord.channel : static_cast<DWORD>(view_.Channel(s));
        record.track = track;
        record.u44.bytes.key = note;
        record.u44.bytes.velocity = values.velocity;
        record.u44.bytes.offVelocity = kNoteOffVelocity;
        doc_.PlayNow(&record, 1);
        // Kept so that StopMonitor can end exactly this note, even if the chord, track or channel
        // has changed by then.
        sounding_.push_back(record);
    }
}

// Sends each stored note again with velocity 0, which in MIDI ends a note. Clearing the list makes
// a second call do nothing.
void ChordInput::StopMonitor() {
    for (SEQEVENT& record : sounding_) {
        if (record.kind == SEQEV_NOTE) {
            record.u44.bytes.velocity = 0;
            doc_.PlayNow(&record, 1);
        }
    }
    sounding_.clear();
}

} // namespace strumline
