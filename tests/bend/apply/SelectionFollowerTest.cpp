/*
 * Checks that the follower keeps the applier's note key in step with the host's selection and
 * edits. A change in the host reaches the document, whose view passes the hint to OnHint and
 * counts a post when that returns true. No message loop runs here, so the tests call ProcessQueue
 * themselves where the queued work is to take effect.
 */
#include <gtest/gtest.h>

#include <memory>

#include "bend/apply/CurveApplier.h"
#include "bend/apply/SelectionFollower.h"
#include "bend/doc/CStrumlineDoc.h"
#include "core/access/CStaffMPmsg.h"
#include "host/SeqHost.h"
#include "platform/afx/CView.h"

namespace {

using lyra::host::EventDesc;
using slurline::NoteKey;

// A view that hands its hints to the follower and counts its posts.
class FollowingView final : public CView {
public:
    explicit FollowingView(slurline::SelectionFollower& follower) : follower_(follower) {}
    void OnUpdate(CView*, LPARAM, CObject* hint) override {
        if (follower_.OnHint(hint))
            ++posts;
    }
    // Delivers nothing, so queued work waits until a test calls ProcessQueue.
    BOOL PostMessage(UINT, WPARAM, LPARAM) override { return TRUE; }
    int posts = 0;

private:
    slurline::SelectionFollower& follower_;
};

// Two blocks: the first with notes at 0 and 960, the second with one note.
class SelectionFollowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        track = host.addTrack({});
        block = host.addBlock(track, {SEQKIND_MIDI, 0, 3840, u""});
        other = host.addBlock(track, {SEQKIND_MIDI, 3840, 7680, u""});
        first = host.addEvent(track, block, EventDesc::note(0, 60, 100, 480));
        second = host.addEvent(track, block, EventDesc::note(960, 62, 100, 240));
        // Event times count from the start of their block, so this note lies at 3840 in the song.
        elsewhere = host.addEvent(track, other, EventDesc::note(0, 64, 100, 480));
        doc = new slurline::CStrumlineDoc;
        plugin = static_cast<ISeqPlugin*>(doc->GetInterface(&IID_ISeqPlugin));
        ASSERT_EQ(host.connect(plugin), S_OK);
        applier = std::make_unique<slurline::CurveApplier>(*doc, curve, model);
        follower = std::make_unique<slurline::SelectionFollower>(*doc, *applier);
        view = std::make_unique<FollowingView>(*follower);
        doc->AddView(view.get());
        applier->TakeNote({track, block, first});
        // Taken after the connection and the first TakeNote, so the check in TearDown covers only
        // what happens during the test itself.
        before = host.counters();
    }
    void TearDown() override {
        EXPECT_EQ(host.counters(), before);
        // The document was given a bare pointer, so it must let go of the view before the view is
        // destroyed. The view refers to the follower, and the follower was built on the applier,
        // so they go in the reverse of the order they were made.
        doc->RemoveView(view.get());
        view.reset();
        follower.reset();
        applier.reset();
        host.disconnect(plugin);
        doc->InternalRelease();
    }

    lyra::host::SeqHost host{480};
    DWORD track = 0, block = 0, other = 0, first = 0, second = 0, elsewhere = 0;
    slurline::CStrumlineDoc* doc = nullptr;
    ISeqPlugin* plugin = nullptr;
    slurline::CPosList1 curve;
    slurline::CurveModel model{curve};
    std::unique_ptr<slurline::CurveApplier> applier;
    std::unique_ptr<slurline::SelectionFollower> follower;
    std::unique_ptr<FollowingView> view;
    lyra::host::HostCounters before{};
};

TEST_F(SelectionFollowerTest, FollowsTheNoteTheHostSelectsWithOnePost) {
    ASSERT_EQ(applier->Key(), (NoteKey{track, block, first}));
    ASSERT_EQ(host.selectOnly({track, block, second}), S_OK);
    EXPECT_EQ(view->posts, 1);
    EXPECT_TRUE(follower->IsPostPending());
    follower->ProcessQueue();
    EXPECT_EQ(applier->Key(), (NoteKey{track, block, second}));
    EXPECT_FALSE(follower->IsPostPending());
    EXPECT_TRUE(follower->Queue().IsEmpty());

    // Into another block.
    ASSERT_EQ(host.selectOnly({track, other, elsewhere}), S_OK);
    // The first post was processed and is no longer pending, so this change asks for a second one.
    EXPECT_EQ(view->posts, 2);
    follower->ProcessQueue();
    EXPECT_EQ(applier->Key(), (NoteKey{track, other, elsewhere}));
}

TEST_F(SelectionFollowerTest, ClearingTheSelectionOrRemovingTheBlockClearsTheKey) {
    host.clearSelection();
    follower->ProcessQueue();
    EXPECT_FALSE(applier->Key().IsSet());

    // SetKey points the applier at the other block's note, so removing that block takes away the
    // very note being followed.
    applier->SetKey({track, other, elsewhere});
    ASSERT_EQ(host.removeBlock(track, other), S_OK);
    follower->ProcessQueue();
    EXPECT_EQ(applier->Key(), NoteKey{});
}

TEST_F(SelectionFollowerTest, AnEditOfTheBlockReloadsTheNoteAtTheRefresh) {
    ASSERT_EQ(applier->BendList().GetCount(), 0);
    // Two events added in one edit group lead to a single post, and one ProcessQueue then loads
    // both bends.
    ASSERT_EQ(host.beginEdit(u"bends"), S_OK);
    host.addEvent(track, block, EventDesc::pitchBend(100, 9000));
    host.addEvent(track, block, EventDesc::pitchBend(200, 9500));
    ASSERT_EQ(host.endEdit(), S_OK);
    EXPECT_EQ(view->posts, 1);
    follower->ProcessQueue();
    EXPECT_FALSE(follower->IsDirty());
    EXPECT_EQ(applier->BendList().GetCount(), 2);
    EXPECT_EQ(applier->Key(), (NoteKey{track, block, first}));
}

TEST_F(SelectionFollowerTest, IgnoresTheStaffsHintsAndOtherObjects) {
    SEQNOTIFY n{};
    n.id = SEQNOTIFY_DEC;
    CStaffMPmsg staff(n);
    EXPECT_FALSE(follower->OnHint(&staff));
    EXPECT_FALSE(follower->OnHint(nullptr));
    EXPECT_TRUE(follower->Queue().IsEmpty());
    // A hint of the plain message class is turned down too when it carries this id.
    n.id = SEQNOTIFY_B9F7;
    CMPmsg transport(n);
    EXPECT_FALSE(follower->OnHint(&transport));
}

} // namespace
