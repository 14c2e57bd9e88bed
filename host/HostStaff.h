#pragma once
// The staff the host offers through ISeqStaffAccess: an ISeqStaff that is
// also its own event source, with a connection point for ISeqStaffSink.

#include "core/host/SeqInterfaces.h"
#include "host/HostComObject.h"
#include "host/HostConnectionPoint.h"

namespace lyra::host {

class SeqHost;

class HostStaff final : public ISeqStaff, public IConnectionPointContainer {
public:
    explicit HostStaff(SeqHost* host);

    STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override { return refs_.addRef(); }
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(GetEventSource)(IUnknown** source) override;
    STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** out) override;
    STDMETHOD(FindConnectionPoint)(REFIID iid, IConnectionPoint** out) override;

    HostConnectionPoint& sinks() { return sinks_; }
    void releaseOwner();
    void hostGone();

private:
    ~HostStaff() = default;
    IUnknown* identity() { return static_cast<ISeqStaff*>(this); }

    SeqHost* host_;
    HostRefCount refs_;
    HostConnectionPoint sinks_;
};

} // namespace lyra::host
