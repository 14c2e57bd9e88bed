#pragma once
// The staff the host offers through ISeqStaffAccess: an ISeqStaff that is
// also its own event source, with a connection point for ISeqStaffSink.

#include "core/host/SeqInterfaces.h"
#include "host/HostComObject.h"
#include "host/HostConnectionPoint.h"

namespace lyra::host {

class SeqHost;

class HostStaff final : public HostComObject<ISeqStaff, IConnectionPointContainer> {
public:
    explicit HostStaff(SeqHost* host);

    STDMETHOD(GetEventSource)(IUnknown** source) override;
    STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** out) override;
    STDMETHOD(FindConnectionPoint)(REFIID iid, IConnectionPoint** out) override;

    HostConnectionPoint& sinks() { return sinks_; }
    void hostGone();

private:
    ~HostStaff() override = default;

    SeqHost* host_;
    HostConnectionPoint sinks_;
};

} // namespace lyra::host
