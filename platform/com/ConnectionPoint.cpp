#include "platform/com/ConnectionPoint.h"

#include <algorithm>

namespace lyra {

namespace {

// A snapshot of the connections at the time it was made.
class ConnectionEnumerator final : public IEnumConnections {
public:
    explicit ConnectionEnumerator(std::vector<CONNECTDATA> items) : items_(std::move(items)) {
        for (auto& c : items_)
            c.pUnk->AddRef();
    }
    ~ConnectionEnumerator() {
        for (auto& c : items_)
            c.pUnk->Release();
    }
    STDMETHOD(QueryInterface)(REFIID riid, void** object) override {
        if (!object)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IEnumConnections) {
            *object = static_cast<IEnumConnections*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++refs_; }
    STDMETHOD_(ULONG, Release)() override {
        const ULONG r = --refs_;
        if (r == 0)
            delete this;
        return r;
    }
    STDMETHOD(Next)(ULONG count, CONNECTDATA* out, ULONG* fetched) override {
        if (!out)
            return E_POINTER;
        ULONG n = 0;
        while (n < count && at_ < items_.size()) {
            out[n] = items_[at_++];
            out[n].pUnk->AddRef();
            ++n;
        }
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    STDMETHOD(Skip)(ULONG count) override {
        at_ = std::min(items_.size(), at_ + count);
        return at_ < items_.size() ? S_OK : S_FALSE;
    }
    STDMETHOD(Reset)() override {
        at_ = 0;
        return S_OK;
    }
    STDMETHOD(Clone)(IEnumConnections** out) override {
        if (!out)
            return E_POINTER;
        auto* e = new ConnectionEnumerator(items_);
        e->at_ = at_;
        *out = e;
        return S_OK;
    }

private:
    std::vector<CONNECTDATA> items_;
    std::size_t at_ = 0;
    ULONG refs_ = 1;
};

} // namespace

ConnectionPoint::ConnectionPoint(IConnectionPointContainer* container, REFIID sinkIid)
    : container_(container), iid_(sinkIid) {}

ConnectionPoint::~ConnectionPoint() {
    for (auto& e : sinks_)
        e.sink->Release();
}

HRESULT ConnectionPoint::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
        *object = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ConnectionPoint::AddRef() { return container_->AddRef(); }
ULONG ConnectionPoint::Release() { return container_->Release(); }

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
    if (!iid)
        return E_POINTER;
    *iid = iid_;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (!container)
        return E_POINTER;
    *container = container_;
    container_->AddRef();
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (!sink || !cookie)
        return E_POINTER;
    *cookie = 0;
    if (refuseAdvise_)
        return CONNECT_E_CANNOTCONNECT;
    IUnknown* typed = nullptr;
    if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&typed))) || !typed)
        return CONNECT_E_CANNOTCONNECT;
    *cookie = nextCookie_++;
    sinks_.push_back({*cookie, typed});
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
    auto it = std::find_if(sinks_.begin(), sinks_.end(), [&](const Entry& e) { return e.cookie == cookie; });
    if (it == sinks_.end())
        return CONNECT_E_NOCONNECTION;
    IUnknown* sink = it->sink;
    sinks_.erase(it);
    sink->Release();
    return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** out) {
    if (!out)
        return E_POINTER;
    std::vector<CONNECTDATA> items;
    for (auto& e : sinks_)
        items.push_back({e.sink, e.cookie});
    *out = new ConnectionEnumerator(std::move(items));
    return S_OK;
}

std::vector<ComPtr<IUnknown>> ConnectionPoint::sinks() const {
    std::vector<ComPtr<IUnknown>> out;
    out.reserve(sinks_.size());
    for (auto& e : sinks_)
        out.emplace_back(e.sink);
    return out;
}

} // namespace lyra
