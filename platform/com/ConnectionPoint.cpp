/*
 * Keeps the list of sinks connected to a source and hands out snapshots of it. Advise stores a
 * counted interface pointer under a new cookie, and that reference is dropped by Unadvise or by
 * the destructor. EnumConnections and sinks() both copy the list, so a caller walking its copy is
 * unaffected by later changes to sinks_.
 */
#include "platform/com/ConnectionPoint.h"

#include <algorithm>

#include "platform/win32/ExceptionBarrier.h"

namespace lyra {

namespace {

// A snapshot of the connections at the time it was made.
class ConnectionEnumerator final : public ComObject<SingleThreadedCount, IEnumConnections> {
public:
    // Takes raw pointers that the caller merely lends and adds a reference to each, which the
    // destructor gives back. Clone relies on this too: it passes a plain copy of items_.
    explicit ConnectionEnumerator(std::vector<CONNECTDATA> items) : items_(std::move(items)) {
        for (auto& c : items_)
            c.pUnk->AddRef();
    }
    ~ConnectionEnumerator() override {
        for (auto& c : items_)
            c.pUnk->Release();
    }
    STDMETHOD(Next)(ULONG count, CONNECTDATA* out, ULONG* fetched) override {
        if (!out)
            return E_POINTER;
        ULONG n = 0;
        // Each entry handed out carries a new reference that the caller must release. With three
        // connections, Next(2) gives two and S_OK; a second Next(2) gives one and S_FALSE.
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
        return guardHresult([&]() -> HRESULT {
            if (!out)
                return E_POINTER;
            *out = nullptr;
            auto* e = new ConnectionEnumerator(items_);
            // The clone goes on from the current position, not from the start.
            e->at_ = at_;
            *out = e;
            return S_OK;
        });
    }

private:
    std::vector<CONNECTDATA> items_;
    std::size_t at_ = 0;
};

} // namespace

// The container is stored without AddRef. As the point lives on its owner's count, such a
// reference would be one the owner holds on itself, and its count could never reach zero.
ConnectionPoint::ConnectionPoint(IConnectionPointContainer* container, REFIID sinkIid)
    : ComObject(container), container_(container), iid_(sinkIid) {}

ConnectionPoint::~ConnectionPoint() {
    for (auto& e : sinks_)
        e.sink->Release();
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
    return guardHresult([&]() -> HRESULT {
        if (!iid)
            return E_POINTER;
        *iid = iid_;
        return S_OK;
    });
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
    return guardHresult([&]() -> HRESULT {
        if (!container)
            return E_POINTER;
        *container = container_;
        container_->AddRef();
        return S_OK;
    });
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    return guardHresult([&]() -> HRESULT {
        if (!sink || !cookie)
            return E_POINTER;
        *cookie = 0;
        if (refuseAdvise_)
            return CONNECT_E_CANNOTCONNECT;
        // Room first, so that taking the sink's reference is the last thing
        // that can fail.
        sinks_.reserve(sinks_.size() + 1);
        IUnknown* typed = nullptr;
        // The reference that QueryInterface adds is the one the list entry keeps. The pointer is
        // the sink's iid_ interface, merely typed as IUnknown.
        if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&typed))) || !typed)
            return CONNECT_E_CANNOTCONNECT;
        *cookie = nextCookie_++;
        sinks_.push_back({*cookie, typed});
        return S_OK;
    });
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
    return guardHresult([&]() -> HRESULT {
        auto it = std::find_if(sinks_.begin(), sinks_.end(), [&](const Entry& e) { return e.cookie == cookie; });
        if (it == sinks_.end())
            return CONNECT_E_NOCONNECTION;
        // The entry leaves the list before Release, since Release may destroy the sink and run
        // code that calls back into this point, which must then find sinks_ already consistent.
        IUnknown* sink = it->sink;
        sinks_.erase(it);
        sink->Release();
        return S_OK;
    });
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** out) {
    return guardHresult([&]() -> HRESULT {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        std::vector<CONNECTDATA> items;
        for (auto& e : sinks_)
            items.push_back({e.sink, e.cookie});
        *out = new ConnectionEnumerator(std::move(items));
        return S_OK;
    });
}

std::vector<ComPtr<IUnknown>> ConnectionPoint::sinks() const {
    std::vector<ComPtr<IUnknown>> out;
    out.reserve(sinks_.size());
    for (auto& e : sinks_)
        out.emplace_back(e.sink);
    return out;
}

} // namespace lyra
