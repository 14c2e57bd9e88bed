/*
 * Offers the staff as its own event source: GetEventSource hands out the object itself, and
 * FindConnectionPoint its single connection point, for ISeqStaffSink. Both work only while the
 * host lives, since hostGone clears the pointer they test first.
 */
#include "host/HostStaff.h"

#include "host/SeqHost.h"
#include "platform/win32/ExceptionBarrier.h"

namespace lyra::host {

HostStaff::HostStaff(SeqHost* host)
    : HostComObject(host->referenceCounter()), host_(host), sinks_(this, IID_ISeqStaffSink, &host->faults()) {}

void HostStaff::hostGone() {
    host_ = nullptr;
    sinks_.detach();
}

HRESULT HostStaff::GetEventSource(IUnknown** source) {
    return guardHresult([&]() -> HRESULT {
        if (!source)
            return E_POINTER;
        *source = nullptr;
        if (!host_)
            return E_UNEXPECTED;
        std::lock_guard lock(host_->mutex());
        // Asked last, so a call with a null pointer or without a host is not counted.
        if (host_->faults().failsNow(HostMethod::GetEventSource))
            return E_FAIL;
        *source = identity();
        AddRef();
        return S_OK;
    });
}

HRESULT HostStaff::EnumConnectionPoints(IEnumConnectionPoints** out) {
    return guardHresult([&]() -> HRESULT {
        if (out)
            *out = nullptr;
        return E_NOTIMPL;
    });
}

HRESULT HostStaff::FindConnectionPoint(REFIID iid, IConnectionPoint** out) {
    return guardHresult([&]() -> HRESULT {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!host_)
            return E_UNEXPECTED;
        if (host_->faults().refuseConnectionPoints || iid != IID_ISeqStaffSink)
            return CONNECT_E_NOCONNECTION;
        *out = &sinks_;
        // The reference added here belongs to the caller, who must release it.
        sinks_.AddRef();
        return S_OK;
    });
}

} // namespace lyra::host
