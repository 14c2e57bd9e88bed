#include "host/HostComObject.h"

namespace lyra::host {

EventObject EventTag::make(ReferenceCounter counter) { return EventObject::adopt(new EventTag(std::move(counter))); }

HRESULT EventTag::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown) {
        *object = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG EventTag::Release() {
    const ULONG left = refs_.release();
    if (left == 0)
        delete this;
    return left;
}

void EventTag::releaseByHost() {
    if (refs_.releaseOwner() == 0)
        delete this;
}

} // namespace lyra::host
