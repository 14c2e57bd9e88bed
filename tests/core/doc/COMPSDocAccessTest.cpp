/*
 * Runs the document's access to the host's song: walking, reading and changing events, read locks
 * and edit groups, undo, transport and sound. The fixture builds a small song, connects the
 * document and records the host's counters, and TearDown compares them again, so a leaked string,
 * data block, reference or lock fails the test that caused it. Reads hand ownership of names, data
 * and objects to the caller, who frees them; changes run inside a CEditGroup. The later tests make
 * host calls fail one at a time and expect FALSE with nothing left over.
 */
#include <functional>
#include <string>

#include "core/access/EventRecord.h"
#include "core/doc/CEditGroup.h"
#include "core/doc/CReadLock.h"
#include "core/doc/DocHostFixture.h"
#include "host/player/HostPlayer.h"
#include "platform/com/TaskMemory.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/resource/Resources.h"

namespace lyra::doctest {
namespace {

using host::EventDesc;

// A song of one MIDI track after the conductor track, with one block from
// tick 960 holding a selected note, a control change, a meta event, a system
// event and a note that carries an object reference.
class EventAccess : public ConnectedDoc<COMPSDoc> {
protected:
    // The song is built before the base class sets up, and the counters are read last, so whatever
    // the set-up itself holds belongs to the baseline.
    void SetUp() override {
        track = host.addTrack({SEQKIND_MIDI, u"Guitar", 3, 0});
        block = host.addBlock(track, {SEQKIND_MIDI, 960, 4800, u"Verse"});
        // Event times count from the start of the block, so time 0 here is song position 960.
        EventDesc selected = EventDesc::note(0, 60, 100, 480, 3);
        selected.selected = true;
        note = host.addEvent(track, block, selected);
        control = host.addEvent(track, block, EventDesc::control(120, 7, 90, 3));
        // Seven data bytes after the type byte, which make the length of 8 that the read test
        // expects.
        meta = host.addEvent(track, block, EventDesc::meta(240, 0x7F, {0x43, 0x7B, 0x01, 4, 2, 0x7F, 0x7F}));
        system = host.addEvent(track, block, EventDesc::system(360, {0xF0, 0x7E, 0x7F, 0xF7}));
        EventDesc tagged = EventDesc::note(480, 64, 90, 240, 3);
        tagged.withObject = true;
        withObject = host.addEvent(track, block, tagged);
        ConnectedDoc::SetUp();
        connectedCounters = host.counters();
    }
    // The comparison comes before the base class tears down, while the counters still describe the
    // same state as the baseline.
    void TearDown() override {
        EXPECT_EQ(host.counters(), connectedCounters) << "an operation left task memory or a reference behind";
        ConnectedDoc::TearDown();
    }

    DWORD track = 0, block = 0, note = 0, control = 0, meta = 0, system = 0, withObject = 0;
    // A test that adds to the song itself has to read this again afterwards, or TearDown would
    // count the addition as a leak.
    host::HostCounters connectedCounters{};
};

TEST_F(EventAccess, WalksTracksBlocksAndEventsInTicks) {
    CReadLock lock(doc.get());
    ASSERT_TRUE(lock.IsLocked());

    std::vector<DWORD> tracks;
    // Zero starts a walk. The calls store here where to go on, and zero after a call means nothing
    // follows.
    DWORD cursor = 0;
    DWORD t = 0;
    SEQTRACK trackRecord{};
    ASSERT_TRUE(doc->FindFirstTrack(&t, &trackRecord, &cursor, SEQMASK_OBJECTS));
    while (t != 0) {
        tracks.push_back(t);
        // The next call overwrites the record without freeing it, so the name has to go first.
        lyra::freeTrackName(trackRecord);
        if (cursor == 0 || !doc->FindNextTrack(&t, &trackRecord, &cursor, SEQMASK_OBJECTS))
            break;
    }
    // After an ordinary end the name is already freed, so this relies on freeTrackName leaving
    // nothing behind to free twice. It matters when the walk ends on a zero handle.
    lyra::freeTrackName(trackRecord);
    EXPECT_EQ(tracks, (std::vector<DWORD>{host.conductorTrack(), track}));

    DWORD b = 0;
    SEQBLOCK blockRecord{};
    cursor = 0;
    // The name is handed out because the mask asks for it, and it then belongs to the caller.
    ASSERT_TRUE(doc->FindFirstBlock(track, &b, &blockRecord, &cursor, SEQMASK_OBJECTS | SEQMASK_WITH_NAME));
    EXPECT_EQ(b, block);
    EXPECT_EQ(blockRecord.start, 960);
    EXPECT_EQ(blockRecord.end, 4800);
    EXPECT_EQ(blockRecord.unit, SEQUNIT_TICKS);
    EXPECT_EQ(lyra::oleToUtf8(blockRecord.name), "Verse");
    lyra::freeBlockName(blockRecord);

    std::vector<DWORD> events;
    std::vector<INT64> times;
    DWORD e = 0;
    SEQEVENT eventRecord{};
    cursor = 0;
    ASSERT_TRUE(doc->FindFirstEvent(track, block, &e, &eventRecord, &cursor, SEQMASK_EVENTS));
    while (e != 0) {
        events.push_back(e);
        times.push_back(eventRecord.time);
        EXPECT_EQ(eventRecord.unit, SEQUNIT_TICKS);
        // The Find calls leave the old record to the caller; without this, the meta and system
        // data and the object reference would leak.
        lyra::discardEvent(eventRecord);
        if (cursor == 0 || !doc->FindNextEvent(track, block, &e, &eventRecord, &cursor, SEQMASK_EVENTS))
            break;
    }
    lyra::discardEvent(eventRecord);
    EXPECT_EQ(events, (std::vector<DWORD>{note, control, meta, system, withObject}));
    EXPECT_EQ(times, (std::vector<INT64>{0, 120, 240, 360, 480}));
}

TEST_F(EventAccess, WalkOperationsDropTheRecordTheyReplace) {
    SEQEVENT record{};
    record.kind = 0xDEAD; // left alone when there is nothing to walk
    DWORD e = 0;
    DWORD cursor = 0;
    const DWORD emptyBlock = host.addBlock(track, {SEQKIND_MIDI, 4800, 9600, u""});
    // The empty block is new since the fixture's baseline, so the baseline is taken again.
    connectedCounters = host.counters();
    // A block without events is a success with handle 0, not a failure; callers must check the
    // handle before they use the record.
    ASSERT_TRUE(doc->WalkFirstEvent(track, emptyBlock, &e, &record, &cursor, SEQMASK_EVENTS_ALL));
    EXPECT_EQ(e, 0u);
    EXPECT_EQ(record.kind, 0xDEADu);

    cursor = 0;
    int walked = 0;
    // The record still holds its odd kind but no data or object, so the first step has nothing to
    // drop.
    ASSERT_TRUE(doc->WalkFirstEvent(track, block, &e, &record, &cursor, SEQMASK_EVENTS_ALL));
    while (e != 0) {
        ++walked;
        // No discarding here: the next step drops the data blocks and object
        // references of the record it replaces.
        if (cursor == 0 || !doc->WalkNextEvent(track, block, &e, &record, &cursor, SEQMASK_EVENTS_ALL))
            break;
    }
    // No later step replaces the last record, so it is dropped by hand. It is the note with the
    // object, whose reference would otherwise stay.
    lyra::discardEvent(record);
    EXPECT_EQ(walked, 5);
}

TEST_F(EventAccess, ReadsOneEventAndItsSelection) {
    SEQEVENT record{};
    ASSERT_TRUE(doc->ReadEvent(track, block, meta, &record, SEQMASK_EVENTS));
    EXPECT_EQ(record.kind, SEQEV_META);
    ASSERT_NE(lyra::eventData(record), nullptr);
    // The length includes the type byte, which is also the first byte of the data.
    EXPECT_EQ(record.u40.dataLength, 8u);
    EXPECT_EQ(lyra::eventData(record)[0], 0x7F);
    lyra::discardEvent(record);

    ASSERT_TRUE(doc->ReadEvent(track, block, withObject, &record, SEQMASK_EVENTS));
    EXPECT_NE(record.object, nullptr);
    lyra::discardEvent(record);

    EXPECT_TRUE(doc->IsEventSelected(track, block, note));
    EXPECT_FALSE(doc->IsEventSelected(track, block, control));
    EXPECT_FALSE(doc->IsEventSelected(track, block, withObject)) << "the record is discarded, reference and all";
    // An unknown handle gives the same FALSE as an event that is not selected, so the result alone
    // cannot tell them apart.
    EXPECT_FALSE(doc->IsEventSelected(track, block, 0xFFFF));
}

TEST_F(EventAccess, AddsWritesAndRemovesEventsInsideAnEditGroup) {
    {
        // The group closes at the end of the scope, which is why the undo depth is checked after
        // it.
        CEditGroup group(doc.get(), "Add notes");
        ASSERT_TRUE(doc->IsEditing());
        SEQEVENT added{};
        added.kind = SEQEV_NOTE;
        added.channel = 3;
        added.time = 1200; // a song position: 240 into the block
        added.u40.duration = 120;
        added.u44.bytes = {67, 80, 64};
        DWORD handle = 0;
        // The last argument TRUE makes the time a song position, from which the block's start is
        // taken: 1200 - 960 = 240.
        ASSERT_TRUE(doc->AddEvent(track, block, &added, &handle, TRUE));
        ASSERT_NE(handle, 0u);
        SEQEVENT back{};
        ASSERT_TRUE(doc->ReadEvent(track, block, handle, &back, SEQMASK_EVENTS));
        EXPECT_EQ(back.time, 240);
        EXPECT_EQ(back.u44.bytes.key, 67);

        added.time = 100; // before the block's start
        DWORD early = 0;
        // 100 - 960 is negative, and the event goes to the block's start instead of being refused.
        ASSERT_TRUE(doc->AddEvent(track, block, &added, &early, TRUE));
        ASSERT_TRUE(doc->ReadEvent(track, block, early, &back, SEQMASK_EVENTS));
        EXPECT_EQ(back.time, 0) << "a position before the block start is stored at 0";

        back.u44.bytes.velocity = 33;
        // A record read back has a time within the block, so the start has to be added again
        // before it is written as a song position: 1560 is stored as 600.
        back.time = 960 + 600;
        // The handle goes in by address, so the event is read back through whatever handle the
        // write leaves there.
        DWORD moved = early;
        ASSERT_TRUE(doc->WriteEvent(track, block, &moved, &back, SEQFIELD_ALL, TRUE));
        SEQEVENT rewritten{};
        ASSERT_TRUE(doc->ReadEvent(track, block, moved, &rewritten, SEQMASK_EVENTS));
        EXPECT_EQ(rewritten.time, 600);
        EXPECT_EQ(rewritten.u44.bytes.velocity, 33);

        EXPECT_TRUE(doc->RemoveEvent(track, block, control));
        EXPECT_FALSE(doc->ReadEvent(track, block, control, &back, SEQMASK_EVENTS));
    }
    EXPECT_FALSE(doc->IsEditing());
    // Two additions, one write and one removal share the single step.
    ASSERT_EQ(host.undoDepth(), 1u) << "the group is one undo step";
    EXPECT_EQ(host.undoName(false), std::optional<std::u16string>(u"Add notes"));
}

TEST_F(EventAccess, NestedReadLocksLockOnceAndBothReportLocked) {
    {
        CReadLock outer(doc.get());
        EXPECT_EQ(host.counters().readLocks, 1);
        {
            CReadLock inner(doc.get());
            EXPECT_TRUE(inner.IsLocked());
            EXPECT_TRUE(outer.IsLocked());
        }
        // The inner lock took nothing from the host, so its destructor must leave the outer lock
        // alone.
        EXPECT_TRUE(doc->IsReading());
        EXPECT_EQ(host.counters().readLocks, 1);
    }
    EXPECT_FALSE(doc->IsReading());
    EXPECT_EQ(host.counters().readLocks, 0);
}

TEST_F(EventAccess, AnEditGroupInsideAReadLockEndsTheLock) {
    {
        CReadLock lock(doc.get());
        ASSERT_TRUE(doc->IsReading());
        {
            // BeginEdit is refused while a read lock is held, so the group has to end the lock
            // before it can open.
            CEditGroup group(doc.get(), " ");
            EXPECT_FALSE(doc->IsReading());
            EXPECT_TRUE(doc->IsEditing());
            EXPECT_EQ(host.counters().readLocks, 0);
            EXPECT_EQ(host.counters().openEditGroups, 1);
            EXPECT_TRUE(lock.IsLocked()) << "an open edit group counts as locked";
            {
                CEditGroup nested(doc.get(), "ignored");
                // A nested group opens nothing, and its destructor must therefore not close the
                // outer one, as the next check shows.
                EXPECT_FALSE(nested.IsOpenedHere());
            }
            EXPECT_TRUE(doc->IsEditing());
        }
        EXPECT_EQ(host.counters().openEditGroups, 0);
        // The read lock does not come back when the group closes. Code that goes on reading in the
        // outer scope has no lock any more.
        EXPECT_FALSE(lock.IsLocked());
    } // the lock's destructor finds nothing to release
    EXPECT_EQ(host.counters().readLocks, 0);
    EXPECT_FALSE(doc->IsReading());
}

TEST_F(EventAccess, AnEditGroupCanBeNamedByAStringResource) {
    // Both tables are static because the registration keeps only the address it is given for the
    // set.
    static const lyra::StringResource kStrings[] = {{57668, "イベント挿入"}};
    static const lyra::ResourceSet kSet{kStrings};
    const HINSTANCE resources = AfxGetResourceHandle();
    lyra::registerResources(resources, lyra::Language::Japanese, &kSet);
    {
        CEditGroup group(doc.get(), 57668u);
        ASSERT_TRUE(group.IsOpenedHere());
        ASSERT_TRUE(doc->RemoveEvent(track, block, control));
    }
    // The strings are gone before the name is checked, so the host must hold its own copy by then.
    lyra::unregisterResources(resources);
    EXPECT_EQ(host.undoName(false), std::optional<std::u16string>(u"イベント挿入"));
}

TEST_F(EventAccess, LocksFollowTheirRules) {
    EXPECT_FALSE(doc->EndRead()) << "nothing to end";
    EXPECT_FALSE(doc->EndEdit(1));
    ASSERT_TRUE(doc->BeginEdit(u"x"));
    // Reading and editing exclude each other in both directions, and a refused call leaves the
    // open one as it was.
    EXPECT_FALSE(doc->BeginRead()) << "no read lock while editing";
    EXPECT_TRUE(doc->EndEdit(1));
    ASSERT_TRUE(doc->BeginRead());
    EXPECT_FALSE(doc->BeginEdit(u"x")) << "no edit group while reading";
    EXPECT_TRUE(doc->EndRead());

    host.faults().refuseEditGroups = true;
    {
        // A refused group does not throw; the caller learns of it only by asking IsOpenedHere or
        // IsEditing.
        CEditGroup group(doc.get(), "refused");
        EXPECT_FALSE(doc->IsEditing());
        EXPECT_FALSE(group.IsOpenedHere());
    }
    EXPECT_EQ(host.undoDepth(), 0u);
}

TEST_F(EventAccess, UndoAndRedoRunThroughTheHost) {
    {
        CEditGroup group(doc.get(), "Remove");
        ASSERT_TRUE(doc->RemoveEvent(track, block, control));
    }
    LPOLESTR name = nullptr;
    // 0 asks for the undo name and 1 for the redo name. On success the string belongs to the
    // caller.
    ASSERT_TRUE(doc->GetUndoText(&name, 0));
    EXPECT_EQ(lyra::oleToUtf8(name), "Remove");
    CoTaskMemFree(name);
    EXPECT_FALSE(doc->GetUndoText(&name, 1)) << "nothing to redo";
    // A failed call clears the pointer, so the address freed just above cannot be freed again.
    EXPECT_EQ(name, nullptr);
    // What the cursor is while the host undoes: the views hear of the change
    // during the call.
    struct CursorView : RecordingView {
        // The base class records the update first; the cursor is then read while the host is still
        // inside its undo call.
        void OnUpdate(CView* sender, LPARAM hint, CObject* object) override {
            RecordingView::OnUpdate(sender, hint, object);
            cursors.push_back(GetCursor());
        }
        std::vector<HCURSOR> cursors;
    } view;
    doc->AddView(&view);
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    // A known cursor beforehand makes both halves visible: the change to the wait cursor and the
    // return to this one.
    SetCursor(arrow);
    {
        CEditGroup group(doc.get(), "");
        ASSERT_TRUE(doc->IsEditing());
        EXPECT_TRUE(doc->RunUndoRedo(0));
    }
    // The view is local to this test, so the document must let go of it before it is destroyed.
    doc->RemoveView(&view);
    ASSERT_FALSE(view.cursors.empty());
    EXPECT_EQ(view.cursors.front(), LoadCursor(nullptr, IDC_WAIT));
    EXPECT_EQ(GetCursor(), arrow);
    SEQEVENT back{};
    EXPECT_TRUE(doc->ReadEvent(track, block, control, &back, SEQMASK_EVENTS)) << "undo brought it back";
    lyra::discardEvent(back);
    EXPECT_EQ(host.redoDepth(), 1u);
}

TEST_F(EventAccess, SongPositionTransportAndTimebase) {
    // The position is set through the document and read from the host first, so a document that
    // merely remembered the value would not pass.
    ASSERT_TRUE(doc->SetSongPosition(1440));
    EXPECT_EQ(host.songPosition(), 1440);
    LONG ticks = 0;
    ASSERT_TRUE(doc->GetSongPosition(&ticks));
    EXPECT_EQ(ticks, 1440);

    DWORD ticksPerQuarter = 0;
    ASSERT_TRUE(doc->GetTicksPerQuarter(&ticksPerQuarter));
    EXPECT_EQ(ticksPerQuarter, host.song().ticksPerQuarter());

    SEQTIME bar2{};
    // Bars and beats count from 1, so bar 2 lies one bar of four quarter notes in: at 480 ticks
    // per quarter, 1920.
    ASSERT_TRUE(doc->PositionToTicks(2, 1, 0, &bar2, SEQUNIT_TICKS));
    EXPECT_EQ(bar2.value, 4 * static_cast<INT64>(ticksPerQuarter));

    // Filled with ones so that a call that wrote nothing would leave bit 0 set and fail the check.
    DWORD transport = 0xFF;
    ASSERT_TRUE(doc->GetTransport(&transport));
    EXPECT_EQ(transport & 1, 0u);

    LPOLESTR title = nullptr;
    LPOLESTR hostName = nullptr;
    ASSERT_TRUE(doc->GetHostNames(&title, &hostName));
    EXPECT_NE(hostName, nullptr);
    CoTaskMemFree(title);
    CoTaskMemFree(hostName);
}

TEST_F(EventAccess, PlayNowSoundsThroughThePlayer) {
    SEQEVENT sound{};
    sound.kind = SEQEV_NOTE;
    sound.channel = 3;
    sound.u44.bytes = {60, 100, 64};
    EXPECT_EQ(doc->PlayNow(&sound, 1), S_OK);
    EXPECT_EQ(host.playerObject().soundingNotes(), 1u);
    // In MIDI a note with velocity 0 ends the note of the same key and channel.
    sound.u44.bytes.velocity = 0;
    EXPECT_EQ(doc->PlayNow(&sound, 1), S_OK);
    EXPECT_EQ(host.playerObject().soundingNotes(), 0u);
}

// Every host failure becomes FALSE, and nothing is left behind. Each case
// runs first with the host call failing, then without, to show that the
// failure is what made it FALSE.
TEST_F(EventAccess, EveryHostFailureIsFalseAndLeavesNothingBehind) {
    using host::HostMethod;
    {
        // Leaves one named step behind, without which the undo cases below would have nothing to
        // name or undo.
        CEditGroup group(doc.get(), "Step");
        SEQEVENT extra{};
        extra.kind = SEQEV_NOTE;
        extra.u44.bytes = {72, 100, 64};
        ASSERT_TRUE(doc->AddEvent(track, block, &extra, nullptr, FALSE));
    }
    connectedCounters = host.counters();

    struct Case {
        const char* what;
        HostMethod fails;
        std::function<BOOL()> run;
    };
    // The cases share these by reference. Whatever a run leaves in the records is freed by the
    // loop after it, not by the case.
    DWORD cursor = 0;
    DWORD handle = 0;
    SEQTRACK t{};
    SEQBLOCK b{};
    SEQEVENT e{};
    SEQEVENT newNote{};
    newNote.kind = SEQEV_NOTE;
    newNote.u44.bytes = {60, 100, 64};
    LPOLESTR text1 = nullptr;
    LPOLESTR text2 = nullptr;
    const DWORD names = SEQMASK_OBJECTS | SEQMASK_WITH_NAME;
    // Gives the two Next cases a valid cursor. The event is discarded at once because
    // FindNextEvent would overwrite it.
    auto firstEvent = [&] {
        cursor = 0;
        const BOOL ok = doc->FindFirstEvent(track, block, &handle, &e, &cursor, SEQMASK_EVENTS);
        lyra::discardEvent(e);
        return ok;
    };
    // The order matters towards the end: RemoveEvent deletes the control change that WriteEvent
    // needs, so it comes later, and RunUndoRedo follows it.
    const std::vector<Case> cases = {
        {"FindFirstTrack", HostMethod::GetFirst, [&] { return doc->FindFirstTrack(&handle, &t, &cursor, 0x1F); }},
        {"FindNextTrack", HostMethod::GetNext,
         [&] {
             if (!doc->FindFirstTrack(&handle, &t, &cursor, 0x1F))
                 return FALSE;
             lyra::freeTrackName(t);
             return doc->FindNextTrack(&handle, &t, &cursor, 0x1F);
         }},
        {"ReadTrack", HostMethod::GetItem, [&] { return doc->ReadTrack(track, &t, 0x1F); }},
        {"FindFirstBlock", HostMethod::GetFirst,
         [&] { return doc->FindFirstBlock(track, &handle, &b, &cursor, names); }},
        {"ReadBlock", HostMethod::GetItem, [&] { return doc->ReadBlock(track, block, &b, names); }},
        {"FindFirstEvent", HostMethod::GetFirst,
         [&] { return doc->FindFirstEvent(track, block, &handle, &e, &cursor, SEQMASK_EVENTS); }},
        {"FindNextEvent", HostMethod::GetNext,
         [&] { return firstEvent() && doc->FindNextEvent(track, block, &handle, &e, &cursor, SEQMASK_EVENTS); }},
        {"WalkFirstEvent", HostMethod::GetFirst,
         [&] { return doc->WalkFirstEvent(track, block, &handle, &e, &cursor, SEQMASK_EVENTS); }},
        {"WalkNextEvent", HostMethod::GetNext,
         [&] { return firstEvent() && doc->WalkNextEvent(track, block, &handle, &e, &cursor, SEQMASK_EVENTS); }},
        {"ReadEvent of a meta event", HostMethod::GetItem,
         [&] { return doc->ReadEvent(track, block, meta, &e, SEQMASK_EVENTS); }},
        {"ReadEvent of an event with an object", HostMethod::GetItem,
         [&] { return doc->ReadEvent(track, block, withObject, &e, SEQMASK_EVENTS); }},
        {"IsEventSelected", HostMethod::GetItem, [&] { return doc->IsEventSelected(track, block, note); }},
        {"BeginRead", HostMethod::Lock, [&] { return doc->BeginRead(); }},
        {"EndRead", HostMethod::Unlock, [&] { return doc->EndRead(); }},
        {"BeginEdit", HostMethod::Lock, [&] { return doc->BeginEdit(u" "); }},
        {"AddEvent", HostMethod::InsertEvent,
         [&] {
             // The group closes when the case returns, after the result has been taken, so the
             // loop finds no group open.
             CEditGroup group(doc.get(), " ");
             return doc->AddEvent(track, block, &newNote, &handle, FALSE);
         }},
        {"AddEvent at a song position", HostMethod::GetItem,
         [&] {
             CEditGroup group(doc.get(), " ");
             // As a song position, 960 is the block's start. Working that out needs the block's
             // record, so the failing host call is the read and not the insertion.
             newNote.time = 960;
             return doc->AddEvent(track, block, &newNote, &handle, TRUE);
         }},
        {"WriteEvent", HostMethod::ModifyEvent,
         [&] {
             CEditGroup group(doc.get(), " ");
             // Earlier cases leave other handles here, and the write takes its event from this
             // variable.
             handle = control;
             SEQEVENT louder{};
             louder.kind = SEQEV_CONTROL;
             louder.time = 120;
             louder.channel = 3;
             louder.u44.bytes = {7, 127, 0};
             return doc->WriteEvent(track, block, &handle, &louder, SEQFIELD_ALL, FALSE);
         }},
        {"GetUndoText", HostMethod::GetUndoName,
         [&] {
             // The result is kept so that the text can be freed before returning. Freeing after a
             // failure relies on the call having set the pointer to null, which CoTaskMemFree
             // accepts.
             const BOOL ok = doc->GetUndoText(&text1, 0);
             CoTaskMemFree(text1);
             return ok;
         }},
        {"GetSongPosition", HostMethod::GetProperty,
         [&] {
             LONG ticks = 0;
             return doc->GetSongPosition(&ticks);
         }},
        {"SetSongPosition", HostMethod::SetProperty, [&] { return doc->SetSongPosition(0); }},
        {"GetTransport", HostMethod::GetProperty,
         [&] {
             DWORD state = 0;
             return doc->GetTransport(&state);
         }},
        {"GetTicksPerQuarter", HostMethod::GetTimebase,
         [&] {
             DWORD tpq = 0;
             return doc->GetTicksPerQuarter(&tpq);
         }},
        {"PositionToTicks", HostMethod::ConvertPosition,
         [&] {
             SEQTIME out{};
             return doc->PositionToTicks(1, 1, 0, &out, SEQUNIT_TICKS);
         }},
        {"GetHostNames", HostMethod::GetNames,
         [&] {
             // text1 still holds the address freed by the undo name case, so a failed call has to
             // clear both pointers or it would be freed twice.
             const BOOL ok = doc->GetHostNames(&text1, &text2);
             CoTaskMemFree(text1);
             CoTaskMemFree(text2);
             return ok;
         }},
        {"TakeSnapshot", HostMethod::GetFirst, [&] { return doc->TakeSnapshot(); }},
        {"RemoveEvent", HostMethod::DeleteEvent,
         [&] {
             CEditGroup group(doc.get(), " ");
             return doc->RemoveEvent(track, block, control);
         }},
        {"RunUndoRedo", HostMethod::UndoRedo,
         [&] {
             CEditGroup group(doc.get(), "");
             return doc->RunUndoRedo(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The failing run goes first because a successful one changes the song: once the control
        // change is removed, a second removal could fail for that reason alone.
        for (const bool failing : {true, false}) {
            // This case needs a lock to end, taken before the failure is armed.
            if (std::string(c.what) == "EndRead") {
                ASSERT_TRUE(doc->BeginRead());
            }
            cursor = 0;
            if (failing) {
                host.faults().failCall(c.fails);
            }
            EXPECT_EQ(c.run(), failing ? FALSE : TRUE) << (failing ? "with the host failing" : "without a failure");
            // Cleared before the clean-up, so that ending a lock or group below does not meet the
            // failure meant for the case.
            host.faults().clearFailures();
            lyra::freeTrackName(t);
            lyra::freeBlockName(b);
            lyra::discardEvent(e);
            // A successful BeginRead or BeginEdit leaves its lock or group open, and it has to be
            // closed before the counts are compared.
            if (doc->IsReading()) {
                EXPECT_TRUE(doc->EndRead());
            }
            if (doc->IsEditing()) {
                EXPECT_TRUE(doc->EndEdit(1));
            }
            const auto now = host.counters();
            EXPECT_EQ(now.liveTaskMemoryBlocks, connectedCounters.liveTaskMemoryBlocks);
            EXPECT_EQ(now.liveObjectReferences, connectedCounters.liveObjectReferences);
            // Locks and groups are compared with zero, not the baseline: none may be open between
            // cases.
            EXPECT_EQ(now.readLocks, 0);
            EXPECT_EQ(now.openEditGroups, 0);
        }
    }
}

// The same song handed out in milliseconds: the document converts every time
// it hands out, and a failed conversion drops what the record owned.
TEST_F(EventAccess, TimesInAnotherUnitAreConvertedOrTheReadFails) {
    host.faults().timesInMilliseconds = true;
    // A mask of 0 asks for no name, so there is nothing to free after this read.
    SEQBLOCK b{};
    ASSERT_TRUE(doc->ReadBlock(track, block, &b, 0));
    EXPECT_EQ(b.unit, SEQUNIT_TICKS);
    EXPECT_EQ(b.start, 960);
    EXPECT_EQ(b.end, 4800);
    SEQEVENT e{};
    ASSERT_TRUE(doc->ReadEvent(track, block, control, &e, SEQMASK_EVENTS));
    EXPECT_EQ(e.unit, SEQUNIT_TICKS);
    EXPECT_EQ(e.time, 120);

    // The times still arrive in milliseconds, so each read below gets its record from the host and
    // then fails while converting it.
    host.faults().refuseConversion = true;
    EXPECT_FALSE(doc->ReadBlock(track, block, &b, SEQMASK_OBJECTS | SEQMASK_WITH_NAME));
    // The host has already handed out the name by then, so the document must free it and clear the
    // pointer.
    EXPECT_EQ(b.name, nullptr);
    // The system event brings a data block and the next one an object reference. Neither is
    // discarded here, so TearDown would show whatever a failed read kept.
    EXPECT_FALSE(doc->ReadEvent(track, block, system, &e, SEQMASK_EVENTS));
    EXPECT_FALSE(doc->ReadEvent(track, block, withObject, &e, SEQMASK_EVENTS));
    DWORD handle = 0;
    DWORD cursor = 0;
    // The walk fails too instead of handing out a time in the wrong unit.
    EXPECT_FALSE(doc->FindFirstEvent(track, block, &handle, &e, &cursor, SEQMASK_EVENTS));
}

} // namespace
} // namespace lyra::doctest
