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
#include "platform/com/ComObject.h"

namespace lyra::host {

using ReferenceCounter = std::shared_ptr<std::atomic<long>>;

// The counting policy of the host's objects (see ComObject).
class HostRefCount {
public:
    static constexpr bool kDeletesObject = true;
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

// A COM object of the host: counted by HostRefCount, with the host's own
// holds taken and dropped apart from the references it hands out.
template <class... Interfaces>
class HostComObject : public ComObject<HostRefCount, Interfaces...> {
public:
    void holdByHost() { this->counting().addOwnerRef(); }
    // The host's last hold going with no reference left deletes the object.
    void releaseByHost() {
        if (this->counting().releaseOwner() == 0)
            delete this;
    }

protected:
    explicit HostComObject(ReferenceCounter counter) : ComObject<HostRefCount, Interfaces...>(std::move(counter)) {}
};

// A plain object the host attaches to events, so that reading such an event
// hands out a reference the reader must release.
class EventTag final : public HostComObject<IUnknown>, public HeldObject {
public:
    // Owns the object's first reference; the last copy releases it.
    static EventObject make(ReferenceCounter counter);
    void holdByHost() override { HostComObject::holdByHost(); }
    void releaseByHost() override { HostComObject::releaseByHost(); }
    IUnknown* unknown() override { return identity(); }

private:
    explicit EventTag(ReferenceCounter counter) : HostComObject(std::move(counter)) {}
    ~EventTag() override = default;
};

} // namespace lyra::host
