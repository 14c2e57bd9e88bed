// Walking and reading the song through ISeqSong: cursor rules, kind masks,
// what each record carries and who frees it.

#include "HostFixture.h"

namespace lyra::host::test {
namespace {

using Enumeration = SongFixture;

// Walks a level the way the plug-ins do, answering the handles visited.
std::vector<DWORD> walk(ISeqSong* song, SEQKEY parent, DWORD level, DWORD mask) {
    std::vector<DWORD> out;
    SEQKEY key = parent;
    DWORD cursor = 0;
    SEQEVENT ev{};
    SEQBLOCK bl{};
    SEQTRACK tr{};
    // The calls take the record untyped, so it must be the struct that belongs to the level: 1
    // fills tr, 2 fills bl and 3 fills ev.
    void* rec = level == 1 ? static_cast<void*>(&tr) : level == 2 ? static_cast<void*>(&bl) : static_cast<void*>(&ev);
    // Captures by reference, so it reads whatever handle the latest call left in the key.
    auto handle = [&] { return level == 1 ? key.track : level == 2 ? key.block : key.event; };
    HRESULT hr = song->GetFirst(&key, level, rec, &cursor, mask);
    // S_FALSE also counts as success, so it takes the zero handle to end a walk that found
    // nothing.
    while (SUCCEEDED(hr) && handle() != 0) {
        out.push_back(handle());
        if (level == 3)
            dropRecord(ev);
        // Freeing null does nothing, which covers events and blocks without a name. The name has
        // to go before the next read overwrites the pointer.
        CoTaskMemFree(level == 1 ? tr.name : level == 2 ? bl.name : nullptr);
        // A zero cursor says the item just recorded was the last one, so no further call is
        // needed.
        if (cursor == 0)
            break;
        hr = song->GetNext(&key, level, rec, &cursor, mask);
    }
    return out;
}

// The notes lie at 0, 480, 960 and 1440, the bend at 240 and the text at 960. notes[2] and the
// text share a time, and the note, which was added first, is expected first.
TEST_F(Enumeration, VisitsEventsOfTheMaskedKindsInTimeOrder) {
    Connection c(host);
    const DWORD all = SEQMASK_EVENTS_ALL;
    const struct {
        DWORD mask;
        std::vector<DWORD> expected;
    } cases[] = {
        {all, {notes[0], bend, notes[1], notes[2], text, notes[3]}},
        {SEQMASK_EVENTS, {notes[0], bend, notes[1], notes[2], text, notes[3]}},
        {SEQMASK_ALL, {notes[0], bend, notes[1], notes[2], text, notes[3]}},
        {SEQEV_NOTE, {notes[0], notes[1], notes[2], notes[3]}},
        {SEQEV_PITCHBEND | SEQMASK_ALL, {bend}},
        {SEQEV_META, {text}},
        {SEQEV_CONTROL, {}},
        {0, {}},
    };
    // Kind bits narrow the walk even beside SEQMASK_ALL: that mask alone answers all six events,
    // but joined with SEQEV_PITCHBEND it answers the bend alone. A mask of 0 selects nothing.
    for (const auto& tc : cases)
        EXPECT_EQ(walk(c.song.get(), {track, block, 0}, 3, tc.mask), tc.expected) << std::hex << tc.mask;
}

TEST_F(Enumeration, TrackAndBlockMasksSelectKinds) {
    const DWORD audio = host.addTrack({SEQKIND_AUDIO, u"Audio", kNoChannel, 0});
    // An audio block on the MIDI track shows that blocks are chosen by their own kind and not by
    // that of their track.
    const DWORD audioBlock = host.addBlock(track, {SEQKIND_AUDIO, 0, 100, {}});
    Connection c(host);
    const DWORD conductor = host.conductorTrack();
    EXPECT_EQ(walk(c.song.get(), {}, 1, SEQMASK_OBJECTS), (std::vector<DWORD>{conductor, track, audio}));
    // The conductor counts as a MIDI track, so a walk for MIDI tracks has to expect it first.
    EXPECT_EQ(walk(c.song.get(), {}, 1, SEQKIND_MIDI), (std::vector<DWORD>{conductor, track}));
    EXPECT_EQ(walk(c.song.get(), {}, 1, SEQKIND_AUDIO), (std::vector<DWORD>{audio}));
    // Blocks come in the order they were added: the audio block starts at 0 and the other at 1920,
    // yet it comes second.
    EXPECT_EQ(walk(c.song.get(), {track, 0, 0}, 2, SEQMASK_OBJECTS), (std::vector<DWORD>{block, audioBlock}));
    EXPECT_EQ(walk(c.song.get(), {track, 0, 0}, 2, SEQKIND_MIDI | SEQMASK_WITH_NAME), (std::vector<DWORD>{block}));
    // GetItem reads whatever the kind.
    SEQBLOCK b{};
    SEQKEY k{track, audioBlock, 0};
    EXPECT_EQ(c.song->GetItem(&k, 2, &b, SEQKIND_MIDI), S_OK);
    EXPECT_EQ(b.kind, SEQKIND_AUDIO);
}

TEST_F(Enumeration, CursorIsZeroAfterTheLastItemAndGetNextThenEnds) {
    Connection c(host);
    SEQKEY key{track, block, notes[3]};
    SEQEVENT ev{};
    DWORD cursor = 0;
    // A note holds no task memory and this one was given no object, so ev can be reused without
    // dropRecord.
    ASSERT_EQ(c.song->GetItem(&key, 3, &ev, SEQMASK_EVENTS), S_OK);
    SEQKEY first{track, block, 0};
    ASSERT_EQ(c.song->GetFirst(&first, 3, &ev, &cursor, SEQEV_META), S_OK);
    EXPECT_EQ(first.event, text);
    // The cursor looks ahead for the next item the mask accepts. notes[3] still follows the text
    // in the block, but it is no meta event, so the cursor is already 0.
    EXPECT_EQ(cursor, 0u) << "the meta event is the only one of its kind";
    dropRecord(ev);
    // The end of a walk is a success code with the handle set to 0, so a caller testing the result
    // alone would go on with no item.
    EXPECT_EQ(c.song->GetNext(&first, 3, &ev, &cursor, SEQEV_META), S_FALSE);
    EXPECT_EQ(first.event, 0u);
}

TEST_F(Enumeration, WalkSurvivesDeletingTheCurrentEventAndStaleCursors) {
    Connection c(host);
    // Deleting each note as the walk reaches it, as a plug-in replacing
    // events would.
    SEQKEY key{track, block, 0};
    DWORD cursor = 0;
    SEQEVENT ev{};
    std::vector<DWORD> seen;
    ASSERT_EQ(c.song->Lock(1, u" "), S_OK);
    HRESULT hr = c.song->GetFirst(&key, 3, &ev, &cursor, SEQEV_NOTE);
    while (SUCCEEDED(hr) && key.event) {
        seen.push_back(key.event);
        // The cursor was filled before this deletion, so GetNext can go on from it although the
        // event in the key no longer exists.
        ASSERT_EQ(c.song->DeleteEvent(3, &key), S_OK);
        if (!cursor)
            break;
        hr = c.song->GetNext(&key, 3, &ev, &cursor, SEQEV_NOTE);
    }
    ASSERT_EQ(c.song->Unlock(1), S_OK);
    EXPECT_EQ(seen, notes);
    // Both the current handle and the cursor gone: the walk ends, nothing breaks.
    SEQKEY stale{track, block, notes[0]};
    cursor = notes[1];
    EXPECT_EQ(c.song->GetNext(&stale, 3, &ev, &cursor, SEQEV_NOTE), S_FALSE);
    EXPECT_EQ(stale.event, 0u);
    cursor = 0xDEADBEEF;
    stale = {track, block, 0x12345};
    // The bend and the text are still in the block and the mask accepts both, so S_FALSE shows
    // that unknown handles do not restart the walk from the beginning.
    EXPECT_EQ(c.song->GetNext(&stale, 3, &ev, &cursor, SEQMASK_EVENTS_ALL), S_FALSE);
    // A key whose parents do not match is an error, not an empty walk.
    SEQKEY wrongTrack{host.conductorTrack(), block, 0};
    EXPECT_EQ(c.song->GetFirst(&wrongTrack, 3, &ev, &cursor, SEQMASK_EVENTS_ALL), E_INVALIDARG);
}

TEST_F(Enumeration, RecordsCarryTheirFieldsAndTaskMemory) {
    Connection c(host);
    // Taken after connecting, so whatever the connection itself allocated does not count in the
    // comparison at the end.
    const std::size_t before = liveTaskBlocks();
    SEQTRACK t{};
    SEQKEY tk{track, 0, 0};
    ASSERT_EQ(c.song->GetItem(&tk, 1, &t, SEQMASK_OBJECTS), S_OK);
    EXPECT_EQ(t.kind, SEQKIND_MIDI);
    EXPECT_EQ(t.number, 1u);
    EXPECT_EQ(t.channel, 2u);
    EXPECT_EQ(t.playerData, 77u);
    EXPECT_EQ(oleToUtf8(t.name), "Guitar");
    CoTaskMemFree(t.name);
    // The conductor track is number 0; a name the user left empty is null.
    SEQKEY ck{host.conductorTrack(), 0, 0};
    const DWORD unnamed = host.addTrack({SEQKIND_MIDI, u"", kNoChannel, 0});
    SEQKEY uk{unnamed, 0, 0};
    ASSERT_EQ(c.song->GetItem(&uk, 1, &t, 0), S_OK);
    // The field still held the freed "Guitar" pointer, so the read must write the null itself.
    EXPECT_EQ(t.name, nullptr);
    EXPECT_EQ(t.channel, SEQCHANNEL_NONE);
    ASSERT_EQ(c.song->GetItem(&ck, 1, &t, 0), S_OK);
    EXPECT_EQ(t.number, 0u);
    CoTaskMemFree(t.name);

    // Block names only with SEQMASK_WITH_NAME.
    SEQBLOCK b{};
    SEQKEY bk{track, block, 0};
    ASSERT_EQ(c.song->GetItem(&bk, 2, &b, SEQMASK_OBJECTS), S_OK);
    EXPECT_EQ(b.name, nullptr);
    EXPECT_EQ(b.start, 1920);
    // The end is a position in the song and not a length: 1920 + 7680 = 9600.
    EXPECT_EQ(b.end, 1920 + 7680);
    EXPECT_EQ(b.unit, SEQUNIT_TICKS);
    ASSERT_EQ(c.song->GetItem(&bk, 2, &b, SEQMASK_WITH_NAME), S_OK);
    EXPECT_EQ(oleToUtf8(b.name), "Verse");
    CoTaskMemFree(b.name);

    SEQEVENT e{};
    SEQKEY nk = key(notes[1]);
    ASSERT_EQ(c.song->GetItem(&nk, 3, &e, SEQMASK_ALL), S_OK);
    EXPECT_EQ(e.kind, SEQEV_NOTE);
    // Event times count from the start of their block: this note sounds at 1920 + 480 = 2400 in
    // the song, but reads as 480.
    EXPECT_EQ(e.time, 480);
    EXPECT_EQ(e.unit, SEQUNIT_TICKS);
    EXPECT_EQ(e.u40.duration, 240u);
    EXPECT_EQ(e.u44.bytes.key, 61);
    EXPECT_EQ(e.u44.bytes.velocity, 100);
    EXPECT_EQ(e.u44.bytes.offVelocity, 64);
    EXPECT_EQ(e.channel, 2u);
    EXPECT_EQ(e.track, track);
    // The note was added without player data; 77 is the value of its track.
    EXPECT_EQ(e.playerData, 77u);
    EXPECT_EQ(e.flags, 0u);

    SEQKEY mk = key(text);
    ASSERT_EQ(c.song->GetItem(&mk, 3, &e, 0), S_OK);
    // The length includes the type byte: 0x01, 'h' and 'i' make 3.
    ASSERT_EQ(e.u40.dataLength, 3u);
    EXPECT_EQ(e.u44.data[0], 0x01);
    EXPECT_EQ(e.u44.data[2], 'i');
    CoTaskMemFree(e.u44.data);

    const DWORD sys = host.addEvent(track, block, EventDesc::system(0, {0xF0, 0x7E, 0xF7}));
    SEQKEY sk = key(sys);
    ASSERT_EQ(c.song->GetItem(&sk, 3, &e, 0), S_OK);
    ASSERT_NE(e.u40.systemData, nullptr);
    EXPECT_EQ(e.u40.systemData[0], 3) << "little-endian length first";
    // The message follows the prefix, so its second byte, 0x7E, is at prefix + 1.
    EXPECT_EQ(e.u40.systemData[SEQSYSTEM_LENGTH_PREFIX + 1], 0x7E);
    CoTaskMemFree(e.u40.systemData);
    EXPECT_EQ(liveTaskBlocks(), before);
}

TEST_F(Enumeration, SelectedFlagIsAlwaysFilledAndObjectsAreCounted) {
    const DWORD tagged = host.addEvent(track, block, [] {
        auto e = EventDesc::control(100, 7, 90);
        e.withObject = true;
        e.selected = true;
        return e;
    }());
    Connection c(host);
    const long before = host.counters().liveObjectReferences;
    SEQEVENT e{};
    SEQKEY k = key(tagged);
    ASSERT_EQ(c.song->GetItem(&k, 3, &e, SEQMASK_ALL), S_OK);
    EXPECT_EQ(e.flags, SEQEVF_SELECTED);
    ASSERT_NE(e.object, nullptr);
    // A read hands out the object with a reference of its own, which the reader must release.
    EXPECT_EQ(host.counters().liveObjectReferences, before + 1);
    e.object->Release();
    EXPECT_EQ(host.counters().liveObjectReferences, before);
}

TEST_F(Enumeration, FailedReadsLeaveNothingAllocated) {
    Connection c(host);
    const std::size_t before = liveTaskBlocks();
    SEQKEY mk = key(text);
    SEQEVENT e{};
    failTaskMemoryAllocation(1);
    // A meta event needs a block of task memory for its bytes, so its read can run out of memory.
    EXPECT_EQ(c.song->GetItem(&mk, 3, &e, 0), E_OUTOFMEMORY);
    failTaskMemoryAllocation(0);
    EXPECT_EQ(e.u44.data, nullptr);
    EXPECT_EQ(liveTaskBlocks(), before);
    SEQKEY missing{track, block, 999999};
    // An unknown handle and a level outside 1 to 3 are invalid arguments, while a null key has its
    // own code.
    EXPECT_EQ(c.song->GetItem(&missing, 3, &e, 0), E_INVALIDARG);
    EXPECT_EQ(c.song->GetItem(&mk, 4, &e, 0), E_INVALIDARG);
    EXPECT_EQ(c.song->GetItem(nullptr, 3, &e, 0), E_POINTER);
}

} // namespace
} // namespace lyra::host::test
