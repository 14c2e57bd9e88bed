/*
 * Tests the pitch bend document against a simulated host: its connection and staff link, its
 * plug-in information, its property page and access interface, previews, and persistence. Tests on
 * the BendDocument fixture start with a document that is already connected, while the staff test
 * connects by hand so that it can inject faults first. The host's fault switches force the
 * fallback paths, and its counters reveal whether a connection left something behind.
 */
#include "bend/doc/CStrumlineDoc.h"

#include "core/doc/DocHostFixture.h"
#include "core/doc/PersistSupport.h"
#include "platform/com/TaskMemory.h"

namespace lyra::doctest {
namespace {

using host::HostMethod;
using host::SeqHost;
using slurline::CStrumlineDoc;
using BendDocument = ConnectedDoc<CStrumlineDoc>;

TEST_F(BendDocument, LinksToTheStaffAndHandsItsNotificationsToTheViews) {
    EXPECT_EQ(caps, 0x11u);
    EXPECT_TRUE(doc->HasStaffLink());
    RecordingView view;
    doc->AddView(&view);
    SEQNOTIFY staff{};
    staff.id = SEQNOTIFY_DEE;
    staff.level = SEQLEVEL_EVENT;
    staff.address = {1, 2, 3};
    host.notifyStaff(staff);
    // One staff notification gives exactly one hint, marked as coming from the staff and carrying
    // the address unchanged.
    ASSERT_EQ(view.hints.size(), 1u);
    EXPECT_TRUE(view.hints[0].staff);
    EXPECT_EQ(view.hints[0].notify.address.event, 3u);

    disconnect();
    EXPECT_FALSE(doc->HasStaffLink());
    // The view is still registered here, so an unchanged hint count can't be explained by a
    // missing view.
    host.notifyStaff(staff);
    EXPECT_EQ(view.hints.size(), 1u) << "the staff sink is unadvised";
    doc->RemoveView(&view);
}

// How the staff link ends for each way the host may refuse it.
TEST(BendDocumentStaff, ConnectsWithoutTheStaffOrFailsWhereTheLinkBreaks) {
    // One way the host can refuse, with the result of connect and the link state it must lead to.
    // The fault is a plain function pointer, which works because the lambdas below capture
    // nothing.
    struct Case {
        const char* what;
        void (*fault)(host::HostFaults&);
        HRESULT connect;
        bool linked;
    };
    // Failing to get the staff is tolerated: connect succeeds without a link. Once the staff has
    // been obtained, a failure at GetEventSource or Advise makes the whole connection fail.
    const Case cases[] = {
        {"no staff access", [](host::HostFaults& f) { f.refuseStaffAccess = true; }, S_OK, false},
        {"GetStaff fails", [](host::HostFaults& f) { f.failCall(HostMethod::GetStaff); }, S_OK, false},
        {"GetEventSource fails", [](host::HostFaults& f) { f.failCall(HostMethod::GetEventSource); }, E_FAIL, false},
        {"Advise refused", [](host::HostFaults& f) { f.refuseAdvise = true; }, E_FAIL, false},
        {"all there", [](host::HostFaults&) {}, S_OK, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeqHost host;
        // Taken before the document exists and compared after the inner scope has released it, so
        // a reference or sink left on the host shows up as a difference.
        const auto before = host.counters();
        {
            DocRef<CStrumlineDoc> doc;
            ComPtr<ISeqPlugin> plugin = doc.query<ISeqPlugin>();
            c.fault(host.faults());
            DWORD caps = 0;
            EXPECT_EQ(host.connect(plugin.get(), &caps), c.connect);
            // The faults apply to connect alone. Clearing them lets disconnect and BeginRead meet
            // a working host, so that a failing BeginRead is due to the document having let go of
            // it.
            host.faults().clearFailures();
            EXPECT_EQ(doc->HasStaffLink(), c.linked ? TRUE : FALSE);
            if (c.connect == S_OK) {
                EXPECT_EQ(caps & 0x11, 0x11u);
                host.disconnect(plugin.get());
            } else {
                EXPECT_FALSE(doc->BeginRead()) << "a failed connection keeps nothing";
            }
        }
        EXPECT_EQ(host.counters(), before);
    }
}

TEST_F(BendDocument, AnswersPluginInfo) {
    ComPtr<ISeqPluginInfo> info = doc.query<ISeqPluginInfo>();
    ASSERT_TRUE(info);
    // value starts at 1 so that the zero expected below must have been written by GetInfo.
    DWORD kind = 0, value = 1, flags = 0;
    ASSERT_EQ(info->GetInfo(&kind, &value, &flags), S_OK);
    EXPECT_EQ(kind, 2u);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(flags, 7u);
    EXPECT_EQ(info->SetValue(0x55), S_OK);
    // Prepare comes between SetValue and the second GetInfo, which shows that it leaves the stored
    // 0x55 alone.
    EXPECT_EQ(info->Prepare(1, 2), S_OK);
    ASSERT_EQ(info->GetInfo(&kind, &value, &flags), S_OK);
    EXPECT_EQ(value, 0x55u);
    EXPECT_EQ(info->GetInfo(nullptr, &value, &flags), E_POINTER);
    EXPECT_EQ(info->GetInfo(&kind, &value, nullptr), E_POINTER);
}

TEST_F(BendDocument, NamesItsOwnPageAndAccessInterface) {
    CAUUID pages{};
    ASSERT_EQ(doc.query<ISpecifyPropertyPages>()->GetPages(&pages), S_OK);
    ASSERT_EQ(pages.cElems, 1u);
    EXPECT_EQ(pages.pElems[0], lyra::guid("{EF9BF860-FAE7-49DE-968B-185517191FFA}"));
    // By the COM rules for GetPages the callee allocates the array and the caller frees it.
    CoTaskMemFree(pages.pElems);

    ComPtr<IPluginDocAccess> access;
    ASSERT_EQ(doc->ExternalQueryInterface(&IID_IPluginDocAccessBend, access.putVoid()), S_OK);
    void* found = nullptr;
    ASSERT_EQ(access->GetDocument(&found), S_OK);
    // GetDocument hands out an untyped pointer. Casting it straight back is valid only if it was
    // made from a CStrumlineDoc pointer, since a pointer to one of its base interfaces could have
    // a different address.
    EXPECT_EQ(static_cast<CStrumlineDoc*>(found), doc.get());
    ComPtr<IUnknown> chord;
    // The document answers for its own access interface and refuses the chord one, so a caller can
    // tell the two kinds of document apart.
    EXPECT_EQ(doc->ExternalQueryInterface(&IID_IPluginDocAccessChord, chord.putVoid()), E_NOINTERFACE);

    CLSID clsid{};
    ASSERT_EQ(doc.query<IPersistStream>()->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, lyra::guid("{221527A8-99E3-435F-AF7F-9A60F7FBD70E}"));
}

TEST_F(BendDocument, PreviewUsesTheFullFormAndFallsBackToTheSimpleOne) {
    // Full form: begin, then keep or discard.
    ASSERT_TRUE(doc->SetPreview(TRUE, u"Insert Pitch Bend", FALSE));
    EXPECT_TRUE(doc->IsPreviewAccepted());
    EXPECT_TRUE(host.previewing());
    EXPECT_TRUE(doc->SetPreview(FALSE, nullptr, TRUE));
    EXPECT_FALSE(host.previewing());
    EXPECT_TRUE(doc->IsPreviewAccepted()) << "remembered for the next end";

    // An older host: the simple form begins and ends it.
    host.faults().refusePreview = true;
    // The accepted flag is still set from the full form at this point, so the FALSE below shows
    // that a begin through the simple form clears it.
    ASSERT_TRUE(doc->SetPreview(TRUE, u"Insert Pitch Bend", FALSE));
    EXPECT_FALSE(doc->IsPreviewAccepted());
    EXPECT_TRUE(host.previewing());
    EXPECT_TRUE(doc->SetPreview(FALSE, nullptr, FALSE));
    EXPECT_FALSE(host.previewing());

    // Neither form.
    host.faults().refusePreviewSimple = true;
    EXPECT_FALSE(doc->SetPreview(TRUE, u"x", FALSE));
    EXPECT_FALSE(host.previewing());
    // With both forms refused, ending a preview reports failure just as beginning one does.
    EXPECT_FALSE(doc->SetPreview(FALSE, nullptr, FALSE));
}

TEST(BendDocumentPersistence, StoresOneVersionWordInDocParams) {
    DocRef<CStrumlineDoc> doc;
    ComPtr<IStream> stream = newGlobalStream();
    ASSERT_EQ(doc.query<IPersistStream>()->Save(stream.get(), TRUE), S_OK);
    // The whole saved state is four bytes, the number 1 with its low byte first.
    EXPECT_EQ(olefileListing(streamMemory(stream.get()), "bend"), "DOCPARAMS 2 4\n01000000\n");
    DocRef<CStrumlineDoc> fresh;
    EXPECT_EQ(fresh.query<IPersistStream>()->Load(stream.get()), S_OK);
}

} // namespace
} // namespace lyra::doctest
