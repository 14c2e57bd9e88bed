/*
 * Checks the chord document from outside, through the COM interfaces a host would use: its
 * capabilities, its property page, access to the object itself, and its stored form. The
 * ChordDocument tests run on a document the fixture has connected, while the persistence test
 * makes its own documents and moves data between them through a stream.
 */
#include "chord/doc/CStrumlineDoc.h"

#include "core/doc/DocHostFixture.h"
#include "core/doc/PersistSupport.h"
#include "platform/com/TaskMemory.h"

namespace lyra::doctest {
namespace {

using strumline::CStrumlineDoc;
using ChordDocument = ConnectedDoc<CStrumlineDoc>;

TEST_F(ChordDocument, ConnectsWithItsCapabilities) { EXPECT_EQ(caps, 0x11u); }

TEST_F(ChordDocument, NamesItsPropertyPageInANewBlockEachTime) {
    ComPtr<ISpecifyPropertyPages> pages = doc.query<ISpecifyPropertyPages>();
    ASSERT_TRUE(pages);
    // Taken as a baseline, since other blocks may be live already; the check below expects exactly
    // one more per GetPages call.
    const std::size_t before = lyra::taskMemoryStats().liveBlocks;
    CAUUID first{};
    CAUUID second{};
    ASSERT_EQ(pages->GetPages(&first), S_OK);
    ASSERT_EQ(pages->GetPages(&second), S_OK);
    ASSERT_EQ(first.cElems, 1u);
    ASSERT_EQ(second.cElems, 1u);
    EXPECT_NE(first.pElems, second.pElems);
    EXPECT_EQ(first.pElems[0], strumline::CLSID_PropertyPage);
    // Compares with the written-out id, so a change to the constant itself is noticed as well.
    EXPECT_EQ(second.pElems[0], lyra::guid("{473E852E-60FE-481E-88EC-7855D193E056}"));
    EXPECT_EQ(lyra::taskMemoryStats().liveBlocks, before + 2);
    // The caller owns the arrays GetPages returns and has to free them.
    CoTaskMemFree(first.pElems);
    CoTaskMemFree(second.pElems);

    // Makes the next task memory allocation fail; 0 switches this off again.
    lyra::failTaskMemoryAllocation(1);
    CAUUID failed{};
    EXPECT_EQ(pages->GetPages(&failed), E_OUTOFMEMORY);
    lyra::failTaskMemoryAllocation(0);
    // The count is 1 even though there is no array, so a caller must go by the result code before
    // it reads pElems.
    EXPECT_EQ(failed.cElems, 1u);
    EXPECT_EQ(failed.pElems, nullptr);
    EXPECT_EQ(pages->GetPages(nullptr), E_POINTER);
}

TEST_F(ChordDocument, GivesThePageItselfThroughItsOwnAccessInterface) {
    ComPtr<IPluginDocAccess> access;
    ASSERT_EQ(doc->ExternalQueryInterface(&IID_IPluginDocAccessChord, access.putVoid()), S_OK);
    void* found = nullptr;
    ASSERT_EQ(access->GetDocument(&found), S_OK);
    // A void pointer carries no type. The cast is right only because the document hands itself out
    // as a CStrumlineDoc pointer; one to a base class could have another address.
    EXPECT_EQ(static_cast<CStrumlineDoc*>(found), doc.get());
    EXPECT_EQ(access->GetDocument(nullptr), E_POINTER);

    for (const IID* other : {&IID_IPluginDocAccessBend, &IID_ISeqPluginInfo, &IID_ISeqStaffSink}) {
        ComPtr<IUnknown> refused;
        EXPECT_EQ(doc->ExternalQueryInterface(other, refused.putVoid()), E_NOINTERFACE);
    }
    // One identity whichever interface is asked.
    ComPtr<IUnknown> a = doc.query<ISeqPlugin>().query<IUnknown>();
    // COM compares objects by their IUnknown pointer, so different routes to it have to end at the
    // same address.
    ComPtr<IUnknown> b = doc.query<IPersistStream>().query<IUnknown>();
    EXPECT_EQ(a.get(), b.get());
}

TEST(ChordDocumentPersistence, StoresOneVersionWordInDocParams) {
    DocRef<CStrumlineDoc> doc;
    ComPtr<IPersistStream> persist = doc.query<IPersistStream>();
    CLSID clsid{};
    ASSERT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, lyra::guid("{6BBFA6DF-8637-479C-8C39-07D2CAAADDEA}"));

    ComPtr<IStream> stream = newGlobalStream();
    ASSERT_EQ(persist->Save(stream.get(), TRUE), S_OK);
    // One stream of 4 bytes, holding the number 1 with its low byte first.
    EXPECT_EQ(olefileListing(streamMemory(stream.get()), "chord"), "DOCPARAMS 2 4\n01000000\n");

    DocRef<CStrumlineDoc> fresh;
    // Set beforehand so that the check after Load shows the flag being cleared, not just never
    // set.
    fresh->SetModifiedFlag(TRUE);
    EXPECT_EQ(fresh.query<IPersistStream>()->Load(stream.get()), S_OK);
    EXPECT_FALSE(fresh->IsModified());

    // Any version word is accepted; a short one is not.
    EXPECT_EQ(fresh.query<IPersistStream>()->Load(compoundFileWith({{u"DOCPARAMS", {9, 0, 0, 0}}}).get()), S_OK);
    // The load above cleared the flag. It is set again to show that the failing load, one byte
    // short, does not touch it.
    fresh->SetModifiedFlag(TRUE);
    EXPECT_EQ(fresh.query<IPersistStream>()->Load(compoundFileWith({{u"DOCPARAMS", {1, 0, 0}}}).get()), E_FAIL);
    EXPECT_TRUE(fresh->IsModified()) << "a failed load leaves the document as it was";

    ASSERT_TRUE(fresh->SaveSnapshot());
    // The snapshot is as long as the stored version word.
    EXPECT_EQ(fresh->GetSnapshotLength(), 4u);
    EXPECT_TRUE(fresh->RestoreSnapshot());
}

} // namespace
} // namespace lyra::doctest
