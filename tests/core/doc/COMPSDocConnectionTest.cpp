/*
 * Exercises how a document connects to a host, what it keeps while connected and what it gives
 * back afterwards. Some tests use a fixture that hands them a connected document, while others
 * call Connect themselves, with the document in an inner scope so that it is gone when the host's
 * counters are compared with the values taken before. Views added to the document record the hints
 * and posted messages that reach them. They live in the test's own frame, so they have to leave
 * the document's list before they are destroyed.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "host/transport/Transport.h"
#include "platform/afx/CSingleLock.h"
#include "platform/com/TaskMemory.h"

#include "core/doc/DocHostFixture.h"

namespace lyra::doctest {
namespace {

using host::SeqHost;

// The sum is 0x464; 0x0400 is WM_USER, where Windows starts the range for private window messages.
constexpr UINT kPositionMessage = 0x0400 + 0x64;

TEST(DocumentConnection, ConnectWithoutFlagBitZeroFailsAndKeepsNothing) {
    SeqHost host;
    DocRef<COMPSDoc> doc;
    ComPtr<ISeqPlugin> plugin = doc.query<ISeqPlugin>();
    // Taken before the connection object is made, so a reference kept by a refused Connect would
    // show up as a difference at the end.
    const auto before = host.counters();
    {
        ComPtr<IUnknown> connection = host.newConnection();
        DWORD caps = 0;
        EXPECT_EQ(plugin->Connect(connection.get(), host.player(), 0, 0, &caps), E_FAIL);
        // Flag value 2 has other bits set but bit zero clear (2 & 1 is 0), so it fails in the same
        // way as 0.
        EXPECT_EQ(plugin->Connect(connection.get(), host.player(), 2, 0, &caps), E_FAIL);
        EXPECT_EQ(plugin->Connect(nullptr, host.player(), 1, 0, &caps), E_POINTER);
        EXPECT_EQ(plugin->Connect(connection.get(), host.player(), 1, 0, nullptr), E_POINTER);
        // Asking for the song afterwards shows that none of the four refused calls left a host
        // interface behind in the document.
        ComPtr<ISeqSong> song;
        EXPECT_EQ(doc->GetHostInterface(IID_ISeqSong, song.putVoid()), E_NOINTERFACE);
        EXPECT_FALSE(song);
    }
    EXPECT_EQ(host.counters(), before);
}

using Connection = ConnectedDoc<COMPSDoc>;

TEST_F(Connection, HandsOutTheHostInterfacesItKeeps) {
    EXPECT_EQ(caps, 0u) << "the base document offers no capabilities";
    for (const IID* iid : {&IID_ISeqSong, &IID_ISeqProperties, &IID_ISeqTime}) {
        ComPtr<IUnknown> got;
        EXPECT_EQ(doc->GetHostInterface(*iid, got.putVoid()), S_OK);
        EXPECT_TRUE(got);
    }
    // The player is an argument of Connect too, yet the document does not hand it out, and the out
    // pointer stays null.
    ComPtr<IUnknown> player;
    EXPECT_EQ(doc->GetHostInterface(IID_ISeqPlayer, player.putVoid()), E_NOINTERFACE);
    EXPECT_FALSE(player);
    EXPECT_EQ(doc->GetHostInterface(IID_ISeqSong, nullptr), E_POINTER);
}

// A counted reference from a sink would form a cycle: the count could not reach zero while
// connected, and the disconnect done by the final release would never run.
TEST_F(Connection, TheHostsSinkReferencesDoNotKeepTheDocumentAlive) {
    // The host holds the plug-in (one reference) and the test holds the
    // document's first one and `plugin`: nothing more.
    EXPECT_EQ(doc->m_dwRef.load(), 3);
}

TEST_F(Connection, NotificationsReachEveryViewAsMessageHints) {
    RecordingView first;
    RecordingView second;
    doc->AddView(&first);
    doc->AddView(&second);
    const DWORD track = host.addTrack({});
    ASSERT_NE(track, 0u);
    // Searches for the object notification instead of taking the first hint, so the test does not
    // depend on what else the host announces for a new track.
    const auto added = std::find_if(first.hints.begin(), first.hints.end(),
                                    [](const RecordingView::Hint& h) { return h.notify.id == SEQNOTIFY_OBJECT; });
    // Stops here if nothing was found, because the lines below dereference the iterator.
    ASSERT_NE(added, first.hints.end());
    EXPECT_EQ(added->notify.level, SEQLEVEL_TRACK);
    EXPECT_NE(added->notify.flags & SEQNF_ADDED, 0u);
    EXPECT_EQ(added->notify.address.track, track);
    EXPECT_FALSE(added->staff);
    EXPECT_EQ(second.hints.size(), first.hints.size());
    doc->RemoveView(&first);
    doc->RemoveView(&second);
}

TEST_F(Connection, PositionsArePostedToEveryViewAndNegativeOnesAreNot) {
    RecordingView first;
    RecordingView second;
    doc->AddView(&first);
    doc->AddView(&second);
    ComPtr<ISeqPositionSink> sink = doc.query<ISeqPositionSink>();
    ASSERT_TRUE(sink);
    // A negative position is not an error for the caller: the sink returns S_OK and simply posts
    // nothing.
    EXPECT_EQ(sink->OnPosition(-1, 0), S_OK);
    EXPECT_TRUE(first.posts().empty());

    EXPECT_EQ(sink->OnPosition(1920, 0), S_OK);
    // Zero is the lowest position that is still posted. Joining the thread before the posts are
    // read fixes the order: 1920 comes first, then 0.
    std::thread other([&] { sink->OnPosition(0, 0); });
    other.join();
    for (RecordingView* view : {&first, &second}) {
        const auto posts = view->posts();
        ASSERT_EQ(posts.size(), 2u);
        EXPECT_EQ(posts[0].message, kPositionMessage);
        EXPECT_EQ(posts[0].wParam, 0u);
        EXPECT_EQ(posts[0].lParam, 1920);
        EXPECT_EQ(posts[1].lParam, 0);
    }
    doc->RemoveView(&first);
    doc->RemoveView(&second);
}

// A view that notes any post reaching it while it is not in a document's
// list: the position thread walking a list that was changing.
class AttachedOnlyView : public RecordingView {
public:
    // A view that the position thread may reach leaves the list in its own
    // destructor: by ~CView its PostMessage is gone.
    ~AttachedOnlyView() override {
        // Only a view that is still attached removes itself. One already taken out with RemoveView
        // has no document here and skips the call.
        if (CDocument* document = GetDocument())
            document->RemoveView(this);
    }
    BOOL PostMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Runs on the posting thread, hence the atomic counter. The post is still passed on to the
        // base class, which records it for the test to count.
        if (!GetDocument())
            strayPosts.fetch_add(1);
        return RecordingView::PostMessage(message, wParam, lParam);
    }
    // Shared by all views of this class, so a stray post is still known after the view that
    // received it has been destroyed. The test sets it back to zero first.
    static inline std::atomic<int> strayPosts{0};
};

// One view stays in the list throughout and collects the positions, while this thread keeps adding
// and removing short-lived views against the posting thread.
TEST_F(Connection, ViewsComeAndGoWhileTheTransportThreadPostsTheSongPosition) {
    RecordingView steady;
    doc->AddView(&steady);
    AttachedOnlyView::strayPosts = 0;
    host.transport().useRealTime();
    ASSERT_TRUE(doc->SetTransport(1));
    // Bounds the loop, so a transport that posts nothing leads to failed expectations instead of
    // an endless test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int passed = 0;
    int passingPosts = 0;
    // Both goals must be met: with 25 posts in the steady view but none in a passing one, the loop
    // goes on, since the views would not yet have met the posting thread.
    while ((steady.posts().size() < 20 || passingPosts == 0) && std::chrono::steady_clock::now() < deadline) {
        // As pages create and destroy their windows; each view is freed as
        // soon as it left the list, so a walk that still reached it would
        // touch freed memory.
        auto first = std::make_unique<AttachedOnlyView>();
        auto second = std::make_unique<AttachedOnlyView>();
        {
            // The page holds the same lock while it builds its window.
            CSingleLock page(doc->GetViewListLock(), TRUE);
            doc->AddView(first.get());
        }
        // Added after the page lock has been released, so the loop covers adding with the lock
        // already held by the caller as well as without it.
        doc->AddView(second.get());
        std::this_thread::yield();
        doc->RemoveView(first.get());
        // The second view's posts have to be counted before the reset below destroys it.
        passingPosts += static_cast<int>(first->posts().size() + second->posts().size());
        second.reset(); // leaves the list as it is destroyed
        ++passed;
    }
    // The transport is stopped before the clock is switched back and the results are judged.
    ASSERT_TRUE(doc->SetTransport(0));
    host.transport().useManualClock();
    EXPECT_GT(passingPosts, 0) << "the passing views were in the list while positions arrived";
    EXPECT_EQ(AttachedOnlyView::strayPosts.load(), 0);
    const auto posts = steady.posts();
    ASSERT_GE(posts.size(), 20u) << passed << " views passed";
    // Compares each post with the one before it. Equal neighbours pass; only a step backwards
    // fails.
    for (std::size_t i = 1; i < posts.size(); ++i) {
        EXPECT_EQ(posts[i].message, kPositionMessage);
        EXPECT_GE(posts[i].lParam, posts[i - 1].lParam) << "the song moves on while it plays";
    }
    doc->RemoveView(&steady);
}

TEST_F(Connection, DisconnectReleasesTheHostAndStopsNotifications) {
    RecordingView view;
    doc->AddView(&view);
    disconnect();
    // Compared before the next track is added, so the counters reflect the disconnect alone.
    EXPECT_EQ(host.counters(), beforeConnect);
    host.addTrack({});
    EXPECT_TRUE(view.hints.empty());
    EXPECT_FALSE(doc->BeginRead()) << "without a song every operation fails";
    doc->RemoveView(&view);
}

TEST(DocumentConnection, ADocumentReleasedWhileConnectedLetsGoOfTheHost) {
    SeqHost host;
    const auto before = host.counters();
    {
        DocRef<COMPSDoc> doc;
        ComPtr<ISeqPlugin> plugin = doc.query<ISeqPlugin>();
        DWORD caps = 0;
        // Connected by hand, as a host that forgets to disconnect would.
        ASSERT_EQ(plugin->Connect(host.newConnection().get(), host.player(), 1, 0, &caps), S_OK);
        // No EndRead follows. The final release has to give back this read lock as well, or the
        // counters would differ at the end.
        EXPECT_TRUE(doc->BeginRead());
        EXPECT_EQ(host.counters().readLocks, 1);
    } // the final release disconnects
    EXPECT_EQ(host.counters(), before);
}

// What a host that refuses parts of the connection leaves the document: the
// connection holds, and only what needs the missing part fails.
TEST(DocumentConnection, RefusedPartsAreNotErrors) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing. The
        // three flags below it are the outcomes expected once that fault is set.
        void (*fault)(host::HostFaults&);
        bool notified;
        bool song;
        bool position;
    };
    // Without properties, for example, hints still arrive and BeginRead succeeds, but
    // GetSongPosition fails. The song stays usable in all three rows.
    const Case cases[] = {
        {"no advise", [](host::HostFaults& f) { f.refuseAdvise = true; }, false, true, true},
        {"no connection points", [](host::HostFaults& f) { f.refuseConnectionPoints = true; }, false, true, true},
        {"no properties", [](host::HostFaults& f) { f.refuseProperties = true; }, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new host for each row keeps one row's fault from carrying over into the next.
        SeqHost host;
        const auto before = host.counters();
        {
            DocRef<COMPSDoc> doc;
            ComPtr<ISeqPlugin> plugin = doc.query<ISeqPlugin>();
            RecordingView view;
            doc->AddView(&view);
            // Set before connecting, since the refusal has to meet the document while it connects.
            c.fault(host.faults());
            DWORD caps = 0;
            ASSERT_EQ(host.connect(plugin.get(), &caps), S_OK);
            host.addTrack({});
            EXPECT_EQ(!view.hints.empty(), c.notified);
            EXPECT_EQ(doc->BeginRead() != FALSE, c.song);
            doc->EndRead();
            LONG ticks = 0;
            EXPECT_EQ(doc->GetSongPosition(&ticks) != FALSE, c.position);
            EXPECT_EQ(host.disconnect(plugin.get()), S_OK);
            doc->RemoveView(&view);
        }
        EXPECT_EQ(host.counters(), before);
    }
}

// A document whose last connection step refuses.
class RefusingDoc : public COMPSDoc {
public:
    static CObject* CreateObject() { return new RefusingDoc; }
    BOOL OnConnected() override { return FALSE; }
};

// The refusal comes after the earlier steps have succeeded, so Connect must undo them before it
// returns E_FAIL.
TEST(DocumentConnection, AFailedConnectionStepDisconnectsCompletely) {
    SeqHost host;
    const auto before = host.counters();
    {
        DocRef<RefusingDoc> doc;
        ComPtr<ISeqPlugin> plugin = doc.query<ISeqPlugin>();
        DWORD caps = 0;
        EXPECT_EQ(host.connect(plugin.get(), &caps), E_FAIL);
        EXPECT_FALSE(doc->BeginRead());
        // Only the test's two references, `doc` and `plugin`, remain; a connected document counts
        // three because the host holds one as well.
        EXPECT_EQ(doc->m_dwRef.load(), 2);
    }
    EXPECT_EQ(host.counters(), before);
}

TEST(DocumentConnection, AHostWithoutTimeConnectsAndFailsEveryReadInAnotherUnit) {
    SeqHost host;
    host.faults().refuseTime = true;
    const DWORD track = host.addTrack({});
    // The block has a name and two of the events carry data bytes, which gives the failing reads
    // below memory to free.
    const DWORD block = host.addBlock(track, {SEQKIND_MIDI, 0, 1920, u"Intro"});
    host.addEvent(track, block, host::EventDesc::meta(0, 0x7F, {0x43, 0x7B, 0x01, 0, 0, 0x7F, 0x7F}));
    host.addEvent(track, block, host::EventDesc::system(10, {0xF0, 0x7E, 0xF7}));
    host.addEvent(track, block, host::EventDesc::note(20, 60, 100, 240));
    // Changes how the host reports times, not the stored song: with the flag off again the same
    // block reads 0 to 1920.
    host.faults().timesInMilliseconds = true;
    const auto before = host.counters();
    {
        DocRef<COMPSDoc> doc;
        ComPtr<ISeqPlugin> plugin = doc.query<ISeqPlugin>();
        DWORD caps = 0;
        ASSERT_EQ(host.connect(plugin.get(), &caps), S_OK);
        ComPtr<IUnknown> time;
        EXPECT_EQ(doc->GetHostInterface(IID_ISeqTime, time.putVoid()), E_NOINTERFACE);
        // The baseline for the failed reads, taken after connecting so that the connection's own
        // references do not count as leaks.
        const auto connected = host.counters();

        DWORD cursor = 0;
        DWORD found = 0;
        SEQBLOCK blockRecord{};
        EXPECT_FALSE(doc->FindFirstBlock(track, &found, &blockRecord, &cursor, SEQMASK_OBJECTS | SEQMASK_WITH_NAME));
        // The name was asked for in the mask, but after a failure the record holds no pointer, so
        // the caller has nothing to free.
        EXPECT_EQ(blockRecord.name, nullptr);
        EXPECT_FALSE(doc->ReadBlock(track, block, &blockRecord, SEQMASK_OBJECTS | SEQMASK_WITH_NAME));
        SEQEVENT eventRecord{};
        DWORD event = 0;
        cursor = 0;
        EXPECT_FALSE(doc->FindFirstEvent(track, block, &event, &eventRecord, &cursor, SEQMASK_EVENTS));
        EXPECT_EQ(lyra::taskMemoryStats().liveBlocks, connected.liveTaskMemoryBlocks)
            << "the failed reads free the name and the data blocks";
        EXPECT_EQ(host.counters(), connected);

        // The host still offers no time interface, so this shows that the reads above failed
        // because of the conversion, not because of the connection.
        host.faults().timesInMilliseconds = false;
        EXPECT_TRUE(doc->ReadBlock(track, block, &blockRecord, 0)) << "times already in ticks need no conversion";
        EXPECT_EQ(blockRecord.start, 0);
        EXPECT_EQ(blockRecord.end, 1920);
        host.disconnect(plugin.get());
    }
    EXPECT_EQ(host.counters(), before);
}

} // namespace
} // namespace lyra::doctest
