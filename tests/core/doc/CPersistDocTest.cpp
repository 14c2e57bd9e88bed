/*
 * Saves and loads a document with two DWORDs of state, through IPersistStream and through its
 * memory snapshot, and checks what is left of that state when the input is missing, short or
 * damaged. Saved streams sit on global memory, where a separate olefile reader checks the bytes;
 * the streams for the loading cases are built by hand. Before a load the fields hold values unlike
 * the stored ones, so a half-done load would show.
 */
#include "core/doc/CPersistDoc.h"

#include "core/doc/DocHostFixture.h"
#include "core/doc/PersistSupport.h"
#include "platform/afx/file/CArchive.h"

namespace lyra::doctest {
namespace {

// A document with two words of state, to see that a load that fails half-way
// leaves the state as it was.
class PairDoc : public CPersistDoc {
public:
    static CObject* CreateObject() { return new PairDoc; }
    // Both directions must keep the same order, since the archive holds only the raw values: four
    // bytes each, low byte first. Loading writes straight into the members, so with four bytes of
    // input first is already overwritten when the read of second fails, and the caller has to put
    // the old value back.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << first << second;
        } else {
            ar >> first >> second;
        }
    }
    CMemFile& snapshot() { return m_snapshotFile; }
    DWORD first = 0;
    DWORD second = 0;
};

// Low byte first, as the archive stores a DWORD: words({1, 2}) gives 01 00 00 00 02 00 00 00.
std::vector<BYTE> words(std::initializer_list<DWORD> values) {
    std::vector<BYTE> out;
    for (DWORD v : values)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<BYTE>(v >> (8 * i)));
    return out;
}

TEST(PersistDoc, SavesAndLoadsThroughTheHostsStream) {
    DocRef<PairDoc> doc;
    doc->first = 7;
    doc->second = 0x01020304;
    doc->SetModifiedFlag(TRUE);
    ComPtr<IPersistStream> persist = doc.query<IPersistStream>();
    ASSERT_TRUE(persist);
    ComPtr<IStream> stream = newGlobalStream();
    ASSERT_EQ(persist->Save(stream.get(), FALSE), S_OK);
    EXPECT_TRUE(doc->IsModified()) << "Save(FALSE) keeps the modified flag";
    ASSERT_EQ(persist->Save(stream.get(), TRUE), S_OK) << "saving again replaces the compound file";
    EXPECT_FALSE(doc->IsModified());
    // One element: DOCPARAMS, olefile type 2 for a stream, 8 bytes long. 7 is stored as 07000000
    // and 0x01020304 as 04030201, and the second save has not added to the first.
    EXPECT_EQ(olefileListing(streamMemory(stream.get()), "pair"), "DOCPARAMS 2 8\n0700000004030201\n");

    DocRef<PairDoc> fresh;
    // Set beforehand so that the FALSE below proves that Load cleared it.
    fresh->SetModifiedFlag(TRUE);
    ASSERT_EQ(fresh.query<IPersistStream>()->Load(stream.get()), S_OK);
    EXPECT_EQ(fresh->first, 7u);
    EXPECT_EQ(fresh->second, 0x01020304u);
    EXPECT_FALSE(fresh->IsModified());
}

TEST(PersistDoc, LoadsWhatItCanAndRefusesWhatIsNotAStoredDocument) {
    struct Case {
        const char* what;
        ComPtr<IStream> stream;
        HRESULT expected;
        DWORD first, second;
        BOOL modified;
    };
    ComPtr<IStream> notCompound = newGlobalStream();
    ULONG written = 0;
    notCompound->Write("not a compound file at all", 26, &written);
    // A missing DOCPARAMS counts as a successful load: the fields stay and the modified flag is
    // cleared. One that is there but too short is a failure, and then fields and flag both stay.
    // With words({1}) first can be read as 1, so the expected 5 proves that it was put back.
    const std::vector<Case> cases = {
        {"no DOCPARAMS stream", compoundFileWith({{u"OTHER", words({1, 2})}}), S_OK, 5, 6, FALSE},
        {"a whole DOCPARAMS", compoundFileWith({{u"DOCPARAMS", words({1, 2})}}), S_OK, 1, 2, FALSE},
        {"DOCPARAMS shorter than what is read", compoundFileWith({{u"DOCPARAMS", words({1})}}), E_FAIL, 5, 6, TRUE},
        {"an empty DOCPARAMS", compoundFileWith({{u"DOCPARAMS", {}}}), E_FAIL, 5, 6, TRUE},
        {"memory without a compound file", notCompound, E_FAIL, 5, 6, TRUE},
        {"an empty stream", newGlobalStream(), E_FAIL, 5, 6, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocRef<PairDoc> doc;
        doc->first = 5;
        doc->second = 6;
        doc->SetModifiedFlag(TRUE);
        EXPECT_EQ(doc.query<IPersistStream>()->Load(c.stream.get()), c.expected);
        EXPECT_EQ(doc->first, c.first);
        EXPECT_EQ(doc->second, c.second);
        EXPECT_EQ(doc->IsModified(), c.modified);
    }
}

// A stream that is not on global memory: the document cannot reach its bytes.
class PlainStream final : public IStream {
public:
    STDMETHOD(QueryInterface)(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are constants because the object lives on the test's stack and must not be
    // deleted by a release.
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(Read)(void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    STDMETHOD(Write)(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    STDMETHOD(Seek)(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHOD(SetSize)(ULARGE_INTEGER) override { return E_NOTIMPL; }
    STDMETHOD(CopyTo)(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHOD(Commit)(DWORD) override { return E_NOTIMPL; }
    STDMETHOD(Revert)() override { return E_NOTIMPL; }
    STDMETHOD(LockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(Stat)(STATSTG*, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(Clone)(IStream**) override { return E_NOTIMPL; }
};

TEST(PersistDoc, AnswersTheSmallMethodsAndRefusesStreamsElsewhere) {
    DocRef<PairDoc> doc;
    ComPtr<IPersistStream> persist = doc.query<IPersistStream>();
    PlainStream plain;
    EXPECT_EQ(persist->Save(&plain, TRUE), E_FAIL);
    EXPECT_EQ(persist->Load(&plain), E_FAIL);
    EXPECT_EQ(persist->Save(nullptr, TRUE), E_POINTER);
    EXPECT_EQ(persist->Load(nullptr), E_POINTER);
    // S_OK means dirty, although this test never set the modified flag.
    EXPECT_EQ(persist->IsDirty(), S_OK);
    ULARGE_INTEGER size{};
    // All bits set, so the zero below proves that both halves were written.
    size.QuadPart = ~0ull;
    EXPECT_EQ(persist->GetSizeMax(&size), S_OK);
    EXPECT_EQ(size.QuadPart, 0u);
    // A recognisable value: it survives the call, although the call reports S_OK.
    CLSID clsid = IID_ISeqSong;
    EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, IID_ISeqSong) << "the shared base names no class";
    EXPECT_EQ(persist->GetClassID(nullptr), E_POINTER);
    ComPtr<IPersist> asPersist = doc.query<IPersist>();
    EXPECT_TRUE(asPersist);
    // A plug-in's document lists its page and its access in its own map.
    for (const IID* iid : {&IID_ISpecifyPropertyPages, &IID_IPluginDocAccessChord, &IID_IPluginDocAccessBend}) {
        ComPtr<IUnknown> none;
        EXPECT_EQ(doc->ExternalQueryInterface(iid, none.putVoid()), E_NOINTERFACE);
    }
}

TEST(PersistDoc, TheMemorySnapshotRoundTripsAndAnEmptyOneChangesNothing) {
    DocRef<PairDoc> doc;
    doc->first = 11;
    doc->second = 12;
    EXPECT_TRUE(doc->RestoreSnapshot()) << "nothing saved yet";
    EXPECT_EQ(doc->first, 11u);

    ASSERT_TRUE(doc->SaveSnapshot());
    EXPECT_EQ(doc->GetSnapshotLength(), 8u);
    EXPECT_EQ(doc->snapshot().GetBufferSize() % 1024, 0u) << "the snapshot grows in steps of 1024 bytes";
    doc->first = 0;
    doc->second = 0;
    ASSERT_TRUE(doc->RestoreSnapshot());
    EXPECT_EQ(doc->first, 11u);
    EXPECT_EQ(doc->second, 12u);

    doc->first = 21;
    ASSERT_TRUE(doc->SaveSnapshot());
    EXPECT_EQ(doc->GetSnapshotLength(), 8u) << "saving replaces the snapshot";

    // A damaged snapshot: the load fails and the state stays.
    doc->snapshot().SetLength(6);
    // Six bytes hold all of first, 21, but only half of second. Values other than the stored ones
    // show whether the 21 read before the failure was undone.
    doc->first = 31;
    doc->second = 32;
    EXPECT_FALSE(doc->RestoreSnapshot());
    EXPECT_EQ(doc->first, 31u);
    EXPECT_EQ(doc->second, 32u);
}

} // namespace
} // namespace lyra::doctest
