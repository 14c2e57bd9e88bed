/*
 * Puts locks and the test's fault switches around inner_, which keeps the sinks. sinksLock_ guards
 * that list, while callLock_ is held for a whole round of calls, so an Unadvise from another
 * thread returns only after the round has ended. Where both are needed, callLock_ is taken first.
 */
#include "host/HostConnectionPoint.h"

#include "host/HostFaults.h"
#include "platform/win32/ExceptionBarrier.h"

namespace lyra::host {

HostConnectionPoint::HostConnectionPoint(IConnectionPointContainer* container, REFIID sinkIid, HostFaults* faults)
    : ComObject(container), faults_(faults), inner_(container, sinkIid) {}

HRESULT HostConnectionPoint::GetConnectionInterface(IID* iid) { return inner_.GetConnectionInterface(iid); }

HRESULT HostConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
    return guardHresult([&]() -> HRESULT { return inner_.GetConnectionPointContainer(container); });
}

HRESULT HostConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    return guardHresult([&]() -> HRESULT {
        std::lock_guard lock(sinksLock_);
        if (!sink || !cookie)
            return E_POINTER;
        // After detach there are no switches, and new sinks are refused; Unadvise does not look at
        // them and still works.
        if (!faults_ || faults_->failsNow(HostMethod::Advise) || faults_->refuseAdvise) {
            *cookie = 0;
            return CONNECT_E_CANNOTCONNECT;
        }
        return inner_.Advise(sink, cookie);
    });
}

HRESULT HostConnectionPoint::Unadvise(DWORD cookie) {
    return guardHresult([&]() -> HRESULT {
        std::lock_guard calls(callLock_);
        std::lock_guard lock(sinksLock_);
        return inner_.Unadvise(cookie);
    });
}

HRESULT HostConnectionPoint::EnumConnections(IEnumConnections** out) {
    return guardHresult([&]() -> HRESULT {
        std::lock_guard lock(sinksLock_);
        return inner_.EnumConnections(out);
    });
}

std::size_t HostConnectionPoint::sinkCount() const {
    std::lock_guard lock(sinksLock_);
    return inner_.sinkCount();
}

void HostConnectionPoint::forEachSink(const std::function<void(IUnknown*)>& fn) {
    std::lock_guard calls(callLock_);
    std::vector<ComPtr<IUnknown>> sinks;
    {
        // The list is copied under the lock and the sinks are called without it, so a sink may
        // call Advise meanwhile. A sink added then is first called in the next round.
        std::lock_guard lock(sinksLock_);
        sinks = inner_.sinks();
    }
    for (auto& s : sinks)
        fn(s.get());
}

void HostConnectionPoint::detach() {
    std::lock_guard lock(sinksLock_);
    faults_ = nullptr;
}

} // namespace lyra::host
