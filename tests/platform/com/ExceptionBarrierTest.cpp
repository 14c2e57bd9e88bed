// A C++ exception thrown by an object handed to the platform's COM objects
// (a byte array, a copy target, a sink) stops at the entry point that called
// it and comes back as E_OUTOFMEMORY or E_UNEXPECTED; the objects stay usable.

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/OleString.h"
#include "platform/com/Persist.h"
#include "platform/com/storage/Storage.h"
#include "platform/com/storage/StreamHelpers.h"

using lyra::ComObject;
using lyra::ComPtr;
using lyra::SingleThreadedCount;

namespace {

// What a test double throws when called; None lets the call go through.
enum class Fault { None, OutOfMemory, Other };

// Returns normally for None, so callers can put it ahead of their real work without a condition.
void raise(Fault f) {
    if (f == Fault::OutOfMemory)
        throw std::bad_alloc();
    if (f == Fault::Other)
        throw std::runtime_error("the peer failed");
}

// Meant for a real fault: None would also map to E_UNEXPECTED, and the tests loop over kFaults,
// which leaves it out.
HRESULT expectedFor(Fault f) { return f == Fault::OutOfMemory ? E_OUTOFMEMORY : E_UNEXPECTED; }

// A byte array in memory whose reads or writes throw when told to.
class ThrowingBytes final : public ComObject<SingleThreadedCount, ILockBytes> {
public:
    // Both switches start at None, so a test can build a valid storage first and turn a fault on
    // afterwards.
    Fault onRead = Fault::None;
    Fault onWrite = Fault::None;
    std::vector<std::byte> bytes;

    STDMETHOD(ReadAt)(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override {
        // Throws before any byte is copied, so a failed read leaves the caller's buffer as it was.
        raise(onRead);
        return lyra::readBytesAt(bytes, offset.QuadPart, buffer, count, read);
    }
    STDMETHOD(WriteAt)(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) override {
        raise(onWrite);
        return lyra::writeBytesAt(bytes, offset.QuadPart, buffer, count, written);
    }
    STDMETHOD(Flush)() override { return S_OK; }
    STDMETHOD(SetSize)(ULARGE_INTEGER size) override {
        // Resizing counts as a write: with onWrite set, neither the contents nor the length of the
        // array can change.
        raise(onWrite);
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        return S_OK;
    }
    STDMETHOD(LockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHOD(Stat)(STATSTG* stat, DWORD) override {
        *stat = STATSTG{};
        stat->type = STGTY_LOCKBYTES;
        stat->cbSize.QuadPart = bytes.size();
        return S_OK;
    }
};

// A copy target whose Write throws.
class ThrowingTarget final : public ComObject<SingleThreadedCount, IStream> {
public:
    // The fault is fixed for the target's life, so each test round builds a new target. Write is
    // the method that raises it; with Fault::None it would accept the data and drop it.
    explicit ThrowingTarget(Fault fault) : fault_(fault) {}
    STDMETHOD(Read)(void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    STDMETHOD(Write)(const void*, ULONG, ULONG*) override {
        raise(fault_);
        return S_OK;
    }
    STDMETHOD(Seek)(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHOD(SetSize)(ULARGE_INTEGER) override { return E_NOTIMPL; }
    STDMETHOD(CopyTo)(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHOD(Commit)(DWORD) override { return S_OK; }
    STDMETHOD(Revert)() override { return S_OK; }
    STDMETHOD(LockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(Stat)(STATSTG*, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(Clone)(IStream**) override { return E_NOTIMPL; }

private:
    Fault fault_;
};

// A sink whose QueryInterface throws.
class ThrowingSink final : public ComObject<SingleThreadedCount, IPersist> {
public:
    explicit ThrowingSink(Fault fault) : fault_(fault) {}
    STDMETHOD(QueryInterface)(REFIID riid, void** object) override {
        // IUnknown is still answered, so the sink can be passed around as an ordinary object.
        // Asking for any other interface throws, even for IPersist, which the class does
        // implement.
        if (riid != IID_IUnknown)
            raise(fault_);
        return ComObject::QueryInterface(riid, object);
    }
    STDMETHOD(GetClassID)(CLSID*) override { return E_NOTIMPL; }

private:
    Fault fault_;
};

constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kOpen = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr Fault kFaults[] = {Fault::OutOfMemory, Fault::Other};

// The largest 64-bit count, 2^64 - 1, which as a CopyTo length means everything up to the end of
// the source.
ULARGE_INTEGER everything() {
    ULARGE_INTEGER n;
    n.QuadPart = ~0ULL;
    return n;
}

// Creates a stream holding the six bytes "melody" and rewinds it, so that the next read or copy
// starts at the first byte. It uses EXPECT_EQ because gtest's ASSERT macros can only be used in
// functions returning void.
ComPtr<IStream> streamHolding(IStorage* storage, const char16_t* name) {
    ComPtr<IStream> s;
    EXPECT_EQ(storage->CreateStream(name, kCreate, 0, 0, s.put()), S_OK);
    ULONG written = 0;
    EXPECT_EQ(s->Write("melody", 6, &written), S_OK);
    LARGE_INTEGER start{};
    s->Seek(start, STREAM_SEEK_SET, nullptr);
    return s;
}

} // namespace

TEST(ComEntryBarrier, AByteArrayThatThrowsOnReadFailsTheOpen) {
    for (Fault f : kFaults) {
        auto bytes = ComPtr<ThrowingBytes>::adopt(new ThrowingBytes);
        {
            // The inner scope releases the new storage before the array is opened again below.
            ComPtr<IStorage> root;
            ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.get(), kCreate, 0, root.put()), S_OK);
        }
        // Makes sure creating the storage really wrote to the array, so that the open below has
        // something to read.
        ASSERT_FALSE(bytes->bytes.empty());
        bytes->onRead = f;
        ComPtr<IStorage> root;
        EXPECT_EQ(StgOpenStorageOnILockBytes(bytes.get(), nullptr, kOpen, nullptr, 0, root.put()), expectedFor(f));
        EXPECT_FALSE(root);
        // This check also has to read the array, so it meets the same fault and must report it
        // rather than answer that the bytes are no storage.
        EXPECT_EQ(StgIsStorageILockBytes(bytes.get()), expectedFor(f));
        // With the fault off, the same array opens normally: the failed attempts did no lasting
        // harm.
        bytes->onRead = Fault::None;
        EXPECT_EQ(StgOpenStorageOnILockBytes(bytes.get(), nullptr, kOpen, nullptr, 0, root.put()), S_OK);
    }
}

TEST(ComEntryBarrier, AByteArrayThatThrowsOnWriteFailsTheCommitAndTheReleaseSurvives) {
    for (Fault f : kFaults) {
        auto bytes = ComPtr<ThrowingBytes>::adopt(new ThrowingBytes);
        ComPtr<IStorage> root;
        ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.get(), kCreate, 0, root.put()), S_OK);
        // A copy of the array as it stands after creation, before any change is made to the
        // storage.
        const auto before = bytes->bytes;
        // The returned stream is a temporary and is released at the end of this statement. Its
        // data must still be held back from the array at this point, since the last check compares
        // the array with the copy taken before.
        streamHolding(root.get(), u"Part");
        bytes->onWrite = f;
        EXPECT_EQ(root->Commit(0), expectedFor(f));
        // The last release writes the changes out once more; that fails the
        // same way and must neither escape nor touch the array.
        root.reset();
        EXPECT_EQ(bytes->bytes, before);
    }
}

TEST(ComEntryBarrier, ACopyTargetThatThrowsFailsCopyTo) {
    for (Fault f : kFaults) {
        ComPtr<IStream> memory;
        ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, memory.put()), S_OK);
        ULONG written = 0;
        ASSERT_EQ(memory->Write("melody", 6, &written), S_OK);
        LARGE_INTEGER start{};
        memory->Seek(start, STREAM_SEEK_SET, nullptr);

        ComPtr<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(nullptr, kCreate | STGM_DELETEONRELEASE, 0, root.put()), S_OK);
        ComPtr<IStream> element = streamHolding(root.get(), u"Part");

        // Runs the same check on two kinds of source, the stream over global memory and the stream
        // inside a storage, as each has its own CopyTo.
        for (IStream* source : {memory.get(), element.get()}) {
            auto target = ComPtr<IStream>::adopt(new ThrowingTarget(f));
            ULARGE_INTEGER read{}, copied{};
            EXPECT_EQ(source->CopyTo(target.get(), everything(), &read, &copied), expectedFor(f));
            // The source is still usable.
            char back[6] = {};
            ULONG got = 0;
            // The failed copy may have moved the read position, so the stream is rewound before
            // reading back.
            source->Seek(start, STREAM_SEEK_SET, nullptr);
            EXPECT_EQ(source->Read(back, sizeof back, &got), S_OK);
            EXPECT_EQ(std::string(back, got), "melody");
        }
    }
}

TEST(ComEntryBarrier, ASinkThatThrowsWhenQueriedIsNotAdvised) {
    // A counted container with the point embedded. Its own lookup methods are stubs because the
    // test reaches the point directly.
    struct Source final : ComObject<SingleThreadedCount, IConnectionPointContainer> {
        STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints**) override { return E_NOTIMPL; }
        STDMETHOD(FindConnectionPoint)(REFIID, IConnectionPoint**) override { return E_NOTIMPL; }
        lyra::ConnectionPoint point{this, IID_IPersist};
    };
    auto source = ComPtr<Source>::adopt(new Source);
    for (Fault f : kFaults) {
        auto sink = ComPtr<ThrowingSink>::adopt(new ThrowingSink(f));
        DWORD cookie = 7;
        // The sink is handed over as its plain identity, so Advise has to query it for
        // IID_IPersist, and that query throws. The source is shared by both rounds, so a sink left
        // behind by the first would also show in the second.
        EXPECT_EQ(source->point.Advise(sink->identity(), &cookie), expectedFor(f));
        EXPECT_EQ(source->point.sinkCount(), 0u);
    }
}
