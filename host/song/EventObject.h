#pragma once
// The object reference an event can carry: one pointer, copied with the
// event inside the host. The object keeps the host's own holds apart from
// the COM references it hands out to readers.

#include <utility>

#include "platform/com/Unknown.h"

namespace lyra::host {

class HeldObject {
public:
    virtual void holdByHost() = 0;
    virtual void releaseByHost() = 0;
    virtual IUnknown* unknown() = 0;

protected:
    ~HeldObject() = default;
};

class EventObject {
public:
    EventObject() = default;
    // Takes over a hold the caller has.
    static EventObject adopt(HeldObject* object) {
        EventObject r;
        r.p_ = object;
        return r;
    }
    EventObject(const EventObject& o) : p_(o.p_) {
        if (p_)
            p_->holdByHost();
    }
    EventObject(EventObject&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    EventObject& operator=(EventObject o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~EventObject() {
        if (p_)
            p_->releaseByHost();
    }
    IUnknown* get() const { return p_ ? p_->unknown() : nullptr; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    HeldObject* p_ = nullptr;
};

} // namespace lyra::host
