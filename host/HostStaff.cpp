#include "host/HostStaff.h"

#include "host/SeqHost.h"

namespace lyra::host {

HostStaff::HostStaff(SeqHost* host)
    : host_(host), refs_(host->referenceCounter()), sinks_(this, IID_ISeqStaffSink, &host->faults()) {}

HRESULT HostStaff::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (riid == IID_IUnknown || riid == IID_ISeqStaff)
        *object = static_cast<ISeqStaff*>(this);
    else if (riid == IID_IConnectionPointContainer)
        *object = static_cast<IConnectionPointContainer*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG HostStaff::Release() {
    const ULONG left = refs_.release();
    if (left == 0)
        delete this;
    return left;
}

void HostStaff::releaseOwner() {
    if (refs_.releaseOwner() == 0)
        delete this;
}

void HostStaff::hostGone() {
    host_ = nullptr;
    sinks_.detach();
}

HRESULT HostStaff::GetEventSource(IUnknown** source) {
    if (!source)
        return E_POINTER;
    *source = nullptr;
    if (!host_)
        return E_UNEXPECTED;
    std::lock_guard lock(host_->mutex());
    if (host_->faults().failsNow(HostMethod::GetEventSource))
        return E_FAIL;
    *source = identity();
    AddRef();
    return S_OK;
}

HRESULT HostStaff::EnumConnectionPoints(IEnumConnectionPoints** out) {
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

HRESULT HostStaff::FindConnectionPoint(REFIID iid, IConnectionPoint** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!host_)
        return E_UNEXPECTED;
    if (host_->faults().refuseConnectionPoints || iid != IID_ISeqStaffSink)
        return CONNECT_E_NOCONNECTION;
    *out = &sinks_;
    sinks_.AddRef();
    return S_OK;
}

} // namespace lyra::host
