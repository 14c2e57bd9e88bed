#pragma once
// Connection points: how a source (the host) hands notifications to sinks
// (the plug-in documents). Advise answers a cookie that Unadvise takes back.

#include <vector>

#include "platform/com/ComObject.h"

struct IConnectionPointContainer;

struct CONNECTDATA {
    IUnknown* pUnk;
    DWORD dwCookie;
};

struct IEnumConnections : IUnknown {
    STDMETHOD(Next)(ULONG count, CONNECTDATA* out, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumConnections** out) PURE;

protected:
    ~IEnumConnections() = default;
};

struct IConnectionPoint : IUnknown {
    STDMETHOD(GetConnectionInterface)(IID* iid) PURE;
    STDMETHOD(GetConnectionPointContainer)(IConnectionPointContainer** container) PURE;
    STDMETHOD(Advise)(IUnknown* sink, DWORD* cookie) PURE;
    STDMETHOD(Unadvise)(DWORD cookie) PURE;
    STDMETHOD(EnumConnections)(IEnumConnections** out) PURE;

protected:
    ~IConnectionPoint() = default;
};

struct IEnumConnectionPoints : IUnknown {
    STDMETHOD(Next)(ULONG count, IConnectionPoint** out, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumConnectionPoints** out) PURE;

protected:
    ~IEnumConnectionPoints() = default;
};

struct IConnectionPointContainer : IUnknown {
    STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** out) PURE;
    STDMETHOD(FindConnectionPoint)(REFIID iid, IConnectionPoint** out) PURE;

protected:
    ~IConnectionPointContainer() = default;
};

inline constexpr IID IID_IConnectionPointContainer = lyra::guid("{B196B284-BAB4-101A-B69C-00AA00341D07}");
inline constexpr IID IID_IEnumConnectionPoints = lyra::guid("{B196B285-BAB4-101A-B69C-00AA00341D07}");
inline constexpr IID IID_IConnectionPoint = lyra::guid("{B196B286-BAB4-101A-B69C-00AA00341D07}");
inline constexpr IID IID_IEnumConnections = lyra::guid("{B196B287-BAB4-101A-B69C-00AA00341D07}");
LYRA_INTERFACE_ID(IConnectionPointContainer, IID_IConnectionPointContainer);
LYRA_INTERFACE_ID(IConnectionPoint, IID_IConnectionPoint);
LYRA_INTERFACE_ID(IEnumConnections, IID_IEnumConnections);
LYRA_INTERFACE_ID(IEnumConnectionPoints, IID_IEnumConnectionPoints);

namespace lyra {

// A connection point a source object embeds, one per sink interface. It holds
// a strong reference to each advised sink (the interface it was queried for)
// and gives out cookies that are never 0 and never reused.
class ConnectionPoint final : public ComObject<BorrowedCount, IConnectionPoint> {
public:
    // The container is the source object; it outlives the point and lends it
    // its reference count.
    ConnectionPoint(IConnectionPointContainer* container, REFIID sinkIid);
    ~ConnectionPoint() override;

    STDMETHOD(GetConnectionInterface)(IID* iid) override;
    STDMETHOD(GetConnectionPointContainer)(IConnectionPointContainer** container) override;
    STDMETHOD(Advise)(IUnknown* sink, DWORD* cookie) override;
    STDMETHOD(Unadvise)(DWORD cookie) override;
    STDMETHOD(EnumConnections)(IEnumConnections** out) override;

    const IID& sinkIid() const { return iid_; }
    // The advised sinks in the order they were advised, for the source to call.
    // Each is held by a reference of its own, so a sink may unadvise while
    // it is being called.
    std::vector<ComPtr<IUnknown>> sinks() const;
    std::size_t sinkCount() const { return sinks_.size(); }
    // Makes Advise refuse with CONNECT_E_CANNOTCONNECT (fault injection).
    void setRefuseAdvise(bool refuse) { refuseAdvise_ = refuse; }

private:
    struct Entry {
        DWORD cookie;
        IUnknown* sink;
    };
    IConnectionPointContainer* container_;
    IID iid_;
    std::vector<Entry> sinks_;
    DWORD nextCookie_ = 1;
    bool refuseAdvise_ = false;
};

} // namespace lyra
