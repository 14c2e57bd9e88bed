// Faults the host can be told to have, and the counters that show whether an
// operation left everything balanced.

#include "HostFixture.h"

namespace lyra::host::test {
namespace {

using Faults = SongFixture;

TEST_F(Faults, RefusedInterfacesAreLeftOutOfQueryInterface) {
    // Pairs each switch with the interface it hides, through a pointer to member, so one loop can
    // set, test and clear them.
    const struct {
        bool HostFaults::*option;
        const IID* iid;
    } cases[] = {
        {&HostFaults::refuseTime, &IID_ISeqTime},
        {&HostFaults::refuseProperties, &IID_ISeqProperties},
        {&HostFaults::refuseStaffAccess, &IID_ISeqStaffAccess},
        {&HostFaults::refuseConnectionPoints, &IID_IConnectionPointContainer},
    };
    // A bare connection, because the Connection struct would query these interfaces in its
    // constructor and hold them throughout.
    ComPtr<IUnknown> c = host.newConnection();
    for (const auto& tc : cases) {
        ComPtr<IUnknown> got;
        // The query succeeds first, so the refusal below comes from the switch. As the connection
        // already exists by then, the switch must be read at each query and not just when
        // connecting.
        EXPECT_EQ(c->QueryInterface(*tc.iid, got.putVoid()), S_OK);
        host.faults().*tc.option = true;
        EXPECT_EQ(c->QueryInterface(*tc.iid, got.putVoid()), E_NOINTERFACE);
        EXPECT_FALSE(got);
        // Cleared again so that the next case meets its own refusal alone.
        host.faults().*tc.option = false;
    }
}

TEST_F(Faults, NthCallAndEveryCallFailWithoutEffect) {
    Connection c(host);
    ASSERT_EQ(c.song->Lock(1, u" "), S_OK);
    // Counts calls from here: the first insertion passes, the second fails and the third passes
    // again.
    host.faults().failCall(HostMethod::InsertEvent, 2);
    SEQEVENT n = noteRecord(0, 60, 1, 1);
    SEQKEY k{track, block, 0};
    EXPECT_EQ(c.song->InsertEvent(&k, 3, &n), S_OK);
    // Taken after the first insertion, so an unchanged count shows that the refused one added
    // nothing.
    const std::size_t events = host.song().eventCount();
    SEQKEY k2{track, block, 0};
    EXPECT_EQ(c.song->InsertEvent(&k2, 3, &n), E_FAIL) << "the second call";
    EXPECT_EQ(k2.event, 0u);
    EXPECT_EQ(host.song().eventCount(), events);
    EXPECT_EQ(c.song->InsertEvent(&k2, 3, &n), S_OK) << "once only";
    host.faults().failEveryCall(HostMethod::GetItem);
    SEQEVENT r{};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c.song->GetItem(&k, 3, &r, 0), E_FAIL);
    host.faults().clearFailures();
    EXPECT_EQ(c.song->GetItem(&k, 3, &r, 0), S_OK);
    // The refused call counts too, which makes 3, and clearFailures lifted the faults without
    // resetting the count.
    EXPECT_EQ(host.faults().calls(HostMethod::InsertEvent), 3u);
    ASSERT_EQ(c.song->Unlock(1), S_OK);
}

TEST_F(Faults, RefusedGroupsPreviewPlayAndAdvise) {
    Connection c(host);
    host.faults().refuseEditGroups = true;
    EXPECT_EQ(c.song->Lock(1, u"x"), E_FAIL);
    // A refused Lock opens no group, so the caller owes no Unlock.
    EXPECT_EQ(host.counters().openEditGroups, 0);
    host.faults().refuseEditGroups = false;

    host.faults().refusePreview = true;
    SEQPREVIEW p{0, u"p"};
    // The refusal covers this property alone; the simple form below takes the same struct and
    // still works.
    EXPECT_EQ(c.props->SetProperty(SEQPROP_PREVIEW, 0, 0, sizeof p, &p), E_NOTIMPL);
    SEQPREVIEW simple{1, u"p"};
    EXPECT_EQ(c.props->SetProperty(SEQPROP_PREVIEW_SIMPLE, 0, 0, sizeof simple, &simple), S_OK)
        << "an older host still knows the simple form";
    simple.mode = 0;
    EXPECT_EQ(c.props->SetProperty(SEQPROP_PREVIEW_SIMPLE, 0, 0, sizeof simple, &simple), S_OK);

    host.faults().refusePlay = true;
    DWORD play = 1;
    EXPECT_EQ(c.props->SetProperty(SEQPROP_TRANSPORT, 0, 0, sizeof play, &play), E_FAIL);
    // Starts at a value the transport would not answer here, so the 0 below must have been written
    // by the read.
    DWORD state = 5;
    ASSERT_EQ(c.props->GetProperty(SEQPROP_TRANSPORT, 0, 0, 0, sizeof state, &state), S_OK);
    EXPECT_EQ(state, 0u);

    host.faults().refuseAdvise = true;
    // Connects after the switch is set. The constructor goes on when Advise fails, the cookie
    // stays 0, and the destructor then skips Unadvise.
    Connection refused(host);
    EXPECT_EQ(refused.notifyCookie, 0u);
    // Adding a track is a change that would be announced, so an empty list shows that the refused
    // sink is not called.
    host.addTrack({});
    EXPECT_TRUE(refused.sink.notes.empty());
}

TEST_F(Faults, CountersBalanceOverAConnectedDocument) {
    const HostCounters before = host.counters();
    FakePlugin doc;
    ASSERT_EQ(host.connect(&doc), S_OK);
    EXPECT_GT(host.counters().liveObjectReferences, before.liveObjectReferences)
        << "the document holds the connection and the player";
    ASSERT_EQ(doc.song->Lock(0, nullptr), S_OK);
    // Lock(0) counts as a read lock and Lock(1) as an edit group. Each Unlock passes the same
    // value here, and both counts must be back at their start for the comparison below.
    EXPECT_EQ(host.counters().readLocks, 1);
    ASSERT_EQ(doc.song->Unlock(0), S_OK);
    ASSERT_EQ(doc.song->Lock(1, u"x"), S_OK);
    EXPECT_EQ(host.counters().openEditGroups, 1);
    ASSERT_EQ(doc.song->Unlock(1), S_OK);
    LPOLESTR name = nullptr;
    // A group closed without an edit leaves no undo step, so there is no name to return or to
    // free.
    ASSERT_EQ(doc.song->GetUndoName(&name, 0), E_FAIL) << "the empty group was no step";
    ASSERT_EQ(host.disconnect(&doc), S_OK);
    EXPECT_EQ(host.counters(), before);

    // A document that keeps a reference it was given shows up.
    FakePlugin leaky;
    ASSERT_EQ(host.connect(&leaky), S_OK);
    // Copying the pointer takes a reference that Disconnect of the document does not know about,
    // which is the one extra counted below.
    ComPtr<ISeqSong> kept = leaky.song;
    ASSERT_EQ(host.disconnect(&leaky), S_OK);
    EXPECT_EQ(host.counters().liveObjectReferences, before.liveObjectReferences + 1);
    SEQKEY k{};
    SEQTRACK t{};
    DWORD cursor = 0;
    EXPECT_EQ(kept->GetFirst(&k, 1, &t, &cursor, SEQMASK_OBJECTS), E_UNEXPECTED)
        << "a connection the host let go answers nothing";
    // Let go by hand before the comparison, since the variable itself lives until the end of the
    // test.
    kept.reset();
    EXPECT_EQ(host.counters(), before);
}

TEST_F(Faults, RefusedConnectKeepsNothing) {
    const HostCounters before = host.counters();
    FakePlugin doc;
    doc.failConnect = true;
    EXPECT_EQ(host.connect(&doc), E_FAIL);
    // FakePlugin stores the interfaces before it answers E_FAIL, so it has to drop them itself.
    // The host did not keep the document, and disconnecting it is therefore an invalid argument.
    doc.Disconnect();
    EXPECT_EQ(host.counters(), before);
    EXPECT_EQ(host.disconnect(&doc), E_INVALIDARG);
}

TEST_F(Faults, StaffAccessGivesAnEventSourceForStaffSinks) {
    Connection c(host);
    // The way to staff notifications has several steps: the connection gives the access object,
    // that gives the staff, the staff gives an event source, and the source has the connection
    // point to advise.
    auto access = c.unknown.query<ISeqStaffAccess>();
    ASSERT_TRUE(access);
    ComPtr<IUnknown> staff;
    ASSERT_EQ(access->GetStaff(staff.put()), S_OK);
    auto typed = staff.query<ISeqStaff>();
    ASSERT_TRUE(typed);
    ComPtr<IUnknown> source;
    ASSERT_EQ(typed->GetEventSource(source.put()), S_OK);
    auto container = source.query<IConnectionPointContainer>();
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(IID_ISeqStaffSink, point.put()), S_OK);
    struct StaffSink final : ISeqStaffSink {
        STDMETHOD(QueryInterface)(REFIID riid, void** o) override {
            if (riid == IID_IUnknown || riid == IID_ISeqStaffSink) {
                *o = this;
                return S_OK;
            }
            *o = nullptr;
            return E_NOINTERFACE;
        }
        // Constant counts, as the sink is a local variable that no Release may destroy.
        STDMETHOD_(ULONG, AddRef)() override { return 2; }
        STDMETHOD_(ULONG, Release)() override { return 1; }
        STDMETHOD(OnNotify)(const SEQNOTIFY* r) override {
            got = r->flags;
            return S_OK;
        }
        DWORD got = 0;
    } sink;
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    SEQNOTIFY n{};
    n.flags = 0x1234;
    host.notifyStaff(n);
    EXPECT_EQ(sink.got, 0x1234u);
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    // GetStaff has already succeeded once above, and the next call still fails, so the count
    // starts when the fault is set.
    host.faults().failCall(HostMethod::GetStaff);
    ComPtr<IUnknown> refused;
    EXPECT_EQ(access->GetStaff(refused.put()), E_FAIL);
}

} // namespace
} // namespace lyra::host::test
