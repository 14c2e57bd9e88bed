// Memory running out inside a COM method that hands out a new object: the
// method answers E_OUTOFMEMORY and leaves its out-parameter null, as COM asks
// of every failure, so a caller that releases what it got on failure never
// touches a stale pointer.
//
// The global operator new is replaced here so that a test can make the next
// allocation on its thread fail.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>

#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/Persist.h"
#include "platform/com/storage/Storage.h"

namespace {

// Allocations on this thread until one fails: 0 never fails.
thread_local int t_allocationsUntilFailure = 0;

} // namespace

void* operator new(std::size_t size) {
    if (t_allocationsUntilFailure > 0 && --t_allocationsUntilFailure == 0)
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

using lyra::ComObject;
using lyra::ComPtr;
using lyra::SingleThreadedCount;

namespace {

// Makes the next allocation on this thread fail while it lives.
class NextAllocationFails {
public:
    NextAllocationFails() { t_allocationsUntilFailure = 1; }
    ~NextAllocationFails() { t_allocationsUntilFailure = 0; }
    NextAllocationFails(const NextAllocationFails&) = delete;
    NextAllocationFails& operator=(const NextAllocationFails&) = delete;
};

class Sink final : public ComObject<SingleThreadedCount, IPersist> {
public:
    STDMETHOD(GetClassID)(CLSID*) override { return E_NOTIMPL; }
};

class Source final : public ComObject<SingleThreadedCount, IConnectionPointContainer> {
public:
    STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHOD(FindConnectionPoint)(REFIID, IConnectionPoint**) override { return E_NOTIMPL; }
    lyra::ConnectionPoint point{this, IID_IPersist};
};

constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// What a caller may find in its variable before the call.
void* const kStale = reinterpret_cast<void*>(0x5a5a5a5a);

} // namespace

TEST(OutOfMemory, AMethodThatHandsOutANewObjectLeavesItsOutParameterNull) {
    ComPtr<IStream> memory;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, memory.put()), S_OK);
    ComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(nullptr, kCreate | STGM_DELETEONRELEASE, 0, root.put()), S_OK);
    ComPtr<IStream> element;
    ASSERT_EQ(root->CreateStream(u"Part", kCreate, 0, 0, element.put()), S_OK);
    ComPtr<IEnumSTATSTG> elements;
    ASSERT_EQ(root->EnumElements(0, nullptr, 0, elements.put()), S_OK);
    auto source = ComPtr<Source>::adopt(new Source);
    auto sink = ComPtr<Sink>::adopt(new Sink);
    DWORD cookie = 0;
    ASSERT_EQ(source->point.Advise(sink->identity(), &cookie), S_OK);
    ComPtr<IEnumConnections> connections;
    ASSERT_EQ(source->point.EnumConnections(connections.put()), S_OK);

    struct Case {
        const char* method;
        std::function<HRESULT(void** out)> call;
    };
    const Case cases[] = {
        {"the memory stream's Clone", [&](void** out) { return memory->Clone(reinterpret_cast<IStream**>(out)); }},
        {"an element stream's Clone", [&](void** out) { return element->Clone(reinterpret_cast<IStream**>(out)); }},
        {"the element list's Clone",
         [&](void** out) { return elements->Clone(reinterpret_cast<IEnumSTATSTG**>(out)); }},
        {"EnumElements",
         [&](void** out) { return root->EnumElements(0, nullptr, 0, reinterpret_cast<IEnumSTATSTG**>(out)); }},
        {"EnumConnections",
         [&](void** out) { return source->point.EnumConnections(reinterpret_cast<IEnumConnections**>(out)); }},
        {"the connection list's Clone",
         [&](void** out) { return connections->Clone(reinterpret_cast<IEnumConnections**>(out)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        void* out = kStale;
        HRESULT hr;
        {
            NextAllocationFails fails;
            hr = c.call(&out);
        }
        EXPECT_EQ(hr, E_OUTOFMEMORY);
        EXPECT_EQ(out, nullptr);
        // With memory to spare the same call hands out a working object.
        out = kStale;
        ASSERT_EQ(c.call(&out), S_OK);
        ASSERT_NE(out, nullptr);
        ASSERT_NE(out, kStale);
        static_cast<IUnknown*>(out)->Release();
    }
    EXPECT_EQ(source->point.Unadvise(cookie), S_OK);
}
