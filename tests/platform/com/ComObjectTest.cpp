// The COM object template: queries answer through the IID table with one
// identity, references are counted by the chosen policy, and the last
// release deletes the object exactly once.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/com/ComObject.h"
#include "platform/com/Persist.h"
#include "platform/com/storage/GlobalMemoryAccess.h"

using lyra::ComObject;
using lyra::ComPtr;

namespace {

constexpr IID IID_IUnrelated = lyra::guid("{9A0B7C2E-51D4-4E3B-8F61-0C2D3E4F5A6B}");

// Probes built and not yet destroyed. A plain int is enough even for the threaded test, because
// the probe there is created and finally released on the main thread.
int g_alive = 0;

// A stream that is also persistable: two interfaces, each with a base
// interface of its own besides IUnknown.
template <class Counting>
class Probe final : public ComObject<Counting, IStream, IPersistStream> {
public:
    Probe() { ++g_alive; }
    STDMETHOD(Read)(void*, ULONG, ULONG*) override { return S_OK; }
    STDMETHOD(Write)(const void*, ULONG, ULONG*) override { return S_OK; }
    STDMETHOD(Seek)(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return S_OK; }
    STDMETHOD(SetSize)(ULARGE_INTEGER) override { return S_OK; }
    STDMETHOD(CopyTo)(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return S_OK; }
    STDMETHOD(Commit)(DWORD) override { return S_OK; }
    STDMETHOD(Revert)() override { return S_OK; }
    STDMETHOD(LockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return S_OK; }
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return S_OK; }
    STDMETHOD(Stat)(STATSTG*, DWORD) override { return S_OK; }
    STDMETHOD(Clone)(IStream**) override { return E_NOTIMPL; }
    STDMETHOD(GetClassID)(CLSID*) override { return S_OK; }
    STDMETHOD(IsDirty)() override { return S_FALSE; }
    STDMETHOD(Load)(IStream*) override { return S_OK; }
    STDMETHOD(Save)(IStream*, BOOL) override { return S_OK; }
    STDMETHOD(GetSizeMax)(ULARGE_INTEGER*) override { return S_OK; }

private:
    // Private, so a Probe can be neither placed on the stack nor deleted by a test; it has to end
    // through Release.
    ~Probe() override { --g_alive; }
};

// An object embedded in a Probe, living on its count.
class Embedded final : public ComObject<lyra::BorrowedCount, lyra::IGlobalMemoryAccess> {
public:
    // The owner goes to the base class, which counts on it instead of keeping a count of its own.
    // The Embedded must therefore not outlive its owner.
    explicit Embedded(IUnknown* owner) : ComObject(owner) {}
    STDMETHOD_(HGLOBAL, GetGlobalMemory)() override { return nullptr; }
};

// Returns the pointer that a query yields, or null if the query fails, for comparing addresses.
// The reference gained is given back at once, through object rather than p, which works because
// all interfaces of one object share a count. The caller must hold a reference of its own for the
// result to stay valid.
template <class I>
void* queried(IUnknown* object, REFIID riid = InterfaceId<I>::value) {
    void* p = nullptr;
    if (FAILED(object->QueryInterface(riid, &p)))
        return nullptr;
    object->Release();
    return p;
}

class ComObjects : public testing::Test {
protected:
    void SetUp() override { g_alive = 0; }
};

} // namespace

TEST_F(ComObjects, EachListedInterfaceAndItsBasesAnswerWithOneIdentity) {
    auto* probe = new Probe<lyra::SingleThreadedCount>;
    IUnknown* unknown = probe->identity();
    // The expected pointers come from static_cast because the IStream and IPersistStream parts of
    // a Probe lie at different addresses. The base interfaces are reached through the listed
    // interface they belong to, since a direct cast to IUnknown would be ambiguous.
    struct Case {
        const IID& iid;
        void* expected;
    } cases[] = {
        {IID_IUnknown, unknown},
        {IID_IStream, static_cast<IStream*>(probe)},
        {IID_ISequentialStream, static_cast<ISequentialStream*>(static_cast<IStream*>(probe))},
        {IID_IPersistStream, static_cast<IPersistStream*>(probe)},
        {IID_IPersist, static_cast<IPersist*>(static_cast<IPersistStream*>(probe))},
    };
    for (const Case& c : cases) {
        // Each query returns its reference, so the count is back at 1 after every case and the
        // single Release after the loop reaches 0.
        void* p = queried<IUnknown>(unknown, c.iid);
        EXPECT_EQ(p, c.expected) << lyra::guidToString(c.iid);
        // Every interface leads back to the same identity.
        ASSERT_TRUE(p);
        EXPECT_EQ(queried<IUnknown>(static_cast<IUnknown*>(p), IID_IUnknown), unknown);
    }
    // The identity is the address of the first listed interface.
    EXPECT_EQ(static_cast<void*>(static_cast<IStream*>(probe)), static_cast<void*>(unknown));
    EXPECT_EQ(unknown->Release(), 0u);
    EXPECT_EQ(g_alive, 0);
}

TEST_F(ComObjects, AnUnknownInterfaceOrAMissingSlotIsRefusedWithoutAReference) {
    auto* probe = new Probe<lyra::SingleThreadedCount>;
    // A non-null start value shows that a refused query clears the pointer.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(probe->QueryInterface(IID_IUnrelated, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(probe->QueryInterface(IID_IClassFactory, &p), E_NOINTERFACE);
    EXPECT_EQ(probe->QueryInterface(IID_IStream, nullptr), E_POINTER);
    EXPECT_EQ(static_cast<IStream*>(probe)->Release(), 0u); // nothing was added
    EXPECT_EQ(g_alive, 0);
}

// The count runs 1 from construction, 2 after AddRef, and 3 once the query succeeds. The temporary
// that adopted a reference drops it at the end of that statement, leaving 2; persist drops another
// at the end of the block, leaving 1; the last Release gives 0 and deletes the probe.
TEST_F(ComObjects, TheLastReleaseDeletesTheObjectOnce) {
    auto* probe = new Probe<lyra::SingleThreadedCount>;
    IStream* s = probe;
    EXPECT_EQ(s->AddRef(), 2u);
    {
        // adopt takes over the reference added above without adding one, so s itself stays covered
        // by the first reference.
        auto persist = ComPtr<IStream>::adopt(s).query<IPersistStream>();
        ASSERT_TRUE(persist);
        EXPECT_EQ(g_alive, 1);
    }
    EXPECT_EQ(g_alive, 1);
    EXPECT_EQ(s->Release(), 0u);
    EXPECT_EQ(g_alive, 0);
}

TEST_F(ComObjects, AMultiThreadedCountSurvivesReferencesTakenOnManyThreads) {
    auto* probe = new Probe<lyra::MultiThreadedCount>;
    IStream* s = probe;
    std::vector<std::thread> threads;
    // The 80000 paired calls cancel out and each of the 8 threads leaves one reference, so the
    // count should be 1 + 8 = 9 after the joins. A lost update would show up below as an early
    // deletion or a wrong last count.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([s] {
            for (int i = 0; i < 10000; ++i) {
                s->AddRef();
                s->Release();
            }
            s->AddRef(); // each thread leaves one reference behind
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(g_alive, 1);
    std::vector<std::thread> releasers;
    // Eight releases from eight threads take the count from 9 to 1, so the probe must still be
    // alive and the final Release must return 0.
    for (int t = 0; t < 8; ++t)
        releasers.emplace_back([s] { s->Release(); });
    for (auto& t : releasers)
        t.join();
    EXPECT_EQ(g_alive, 1);
    EXPECT_EQ(s->Release(), 0u);
    EXPECT_EQ(g_alive, 0);
}

TEST_F(ComObjects, ABorrowedCountLivesOnItsOwnersReferences) {
    // The probe's count starts at 1 and building inner adds nothing, which is why AddRef on inner
    // returns 2. access adopts that reference and gives it back on reset. The next pair adds
    // through the probe and releases through inner, which shows both work on one count: 2, then 1.
    auto* probe = new Probe<lyra::SingleThreadedCount>;
    {
        Embedded inner(probe->identity());
        EXPECT_EQ(inner.AddRef(), 2u); // the owner's count
        auto access = ComPtr<lyra::IGlobalMemoryAccess>::adopt(&inner);
        EXPECT_EQ(queried<lyra::IGlobalMemoryAccess>(&inner), static_cast<lyra::IGlobalMemoryAccess*>(&inner));
        access.reset();
        EXPECT_EQ(g_alive, 1);
        EXPECT_EQ(probe->identity()->AddRef(), 2u);
        EXPECT_EQ(inner.Release(), 1u);
    }
    EXPECT_EQ(probe->identity()->Release(), 0u);
    EXPECT_EQ(g_alive, 0);
}
