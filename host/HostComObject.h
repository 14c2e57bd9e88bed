#pragma once
// Reference counting for the host's COM objects, with the host's count of
// live references handed out. An object starts with one reference that its
// owner in the host holds; the host's own references (that one, and the
// short holds while it calls out) are not counted, every other one is. So
// the count is what plug-ins and tests hold, and an operation that releases
// all it took leaves it where it was, also when the host lets go first.

#include <atomic>
#include <memory>

#include "host/song/EventObject.h"
#include "platform/com/Unknown.h"

namespace lyra::host {

using ReferenceCounter = std::shared_ptr<std::atomic<long>>;

class HostRefCount {
public:
    explicit HostRefCount(ReferenceCounter counter) : counter_(std::move(counter)) {}
    ULONG addRef() {
        counter_->fetch_add(1);
        return ++refs_;
    }
    // Each answers the references left; 0 means the caller deletes the object.
    ULONG release() {
        counter_->fetch_sub(1);
        return --refs_;
    }
    // The host's own references.
    ULONG addOwnerRef() { return ++refs_; }
    ULONG releaseOwner() { return --refs_; }

private:
    ReferenceCounter counter_;
    std::atomic<ULONG> refs_{1};
};

// A plain object the host attaches to events, so that reading such an event
// hands out a reference the reader must release.
class EventTag final : public IUnknown, public HeldObject {
public:
    // Owns the object's first reference; the last copy releases it.
    static EventObject make(ReferenceCounter counter);
    STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override { return refs_.addRef(); }
    STDMETHOD_(ULONG, Release)() override;
    void holdByHost() override { refs_.addOwnerRef(); }
    void releaseByHost() override;
    IUnknown* unknown() override { return this; }

private:
    explicit EventTag(ReferenceCounter counter) : refs_(std::move(counter)) {}
    ~EventTag() = default;
    HostRefCount refs_;
};

} // namespace lyra::host
