#pragma once
// The host's connection points: lyra::ConnectionPoint behind a lock, so that
// the transport thread can take the sinks while the plug-ins advise and
// unadvise on theirs, and with the host's fault switches applied. Unadvise
// waits for a call that the transport thread is making to the sinks, so no
// sink is called after its Unadvise returned.

#include <functional>
#include <mutex>

#include "platform/com/ConnectionPoint.h"

namespace lyra::host {

class HostFaults;

class HostConnectionPoint final : public ComObject<BorrowedCount, IConnectionPoint> {
public:
    HostConnectionPoint(IConnectionPointContainer* container, REFIID sinkIid, HostFaults* faults);

    STDMETHOD(GetConnectionInterface)(IID* iid) override;
    STDMETHOD(GetConnectionPointContainer)(IConnectionPointContainer** container) override;
    STDMETHOD(Advise)(IUnknown* sink, DWORD* cookie) override;
    STDMETHOD(Unadvise)(DWORD cookie) override;
    STDMETHOD(EnumConnections)(IEnumConnections** out) override;

    const IID& sinkIid() const { return inner_.sinkIid(); }
    std::size_t sinkCount() const;
    // Calls fn for each sink (typed as the sink interface), in advise order.
    // A sink may unadvise from inside its call.
    void forEachSink(const std::function<void(IUnknown*)>& fn);
    // The host is gone: Advise fails from now on.
    void detach();

private:
    HostFaults* faults_;
    ConnectionPoint inner_;
    mutable std::mutex sinksLock_;
    std::recursive_mutex callLock_;
};

} // namespace lyra::host
