/*
 * Checks lyra::ConnectionPoint from both sides: as the keeper of a list of sinks and as a part of
 * its container. Sink and Source are stack objects with hand-written counts, so a test can read
 * refs directly and no Release deletes anything. Source embeds the point and fires by calling Ping
 * on each connected sink, and the tests follow pings, refs and cookies through Advise and
 * Unadvise.
 */
#include <gtest/gtest.h>

#include "platform/com/ConnectionPoint.h"

namespace {

constexpr IID IID_ITestSink = lyra::guid("{11111111-2222-3333-4444-555555555555}");

struct ITestSink : IUnknown {
    STDMETHOD(Ping)() PURE;

protected:
    // Protected and not virtual, so a sink cannot be deleted through the interface pointer.
    ~ITestSink() = default;
};

class Sink final : public ITestSink {
public:
    STDMETHOD(QueryInterface)(REFIID riid, void** object) override {
        if (riid == IID_IUnknown || (riid == IID_ITestSink && offersSink)) {
            *object = static_cast<ITestSink*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
    STDMETHOD_(ULONG, Release)() override { return --refs; }
    STDMETHOD(Ping)() override {
        ++pings;
        return S_OK;
    }
    // Starts at 1 for the test's own hold, so any value above that is a reference someone else
    // keeps.
    ULONG refs = 1;
    int pings = 0;
    // When false, the sink answers to IUnknown alone, which lets a test offer a sink of the wrong
    // kind.
    bool offersSink = true;
};

class Source final : public IConnectionPointContainer {
public:
    STDMETHOD(QueryInterface)(REFIID riid, void** object) override {
        if (riid == IID_IUnknown || riid == IID_IConnectionPointContainer) {
            *object = static_cast<IConnectionPointContainer*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
    STDMETHOD_(ULONG, Release)() override { return --refs; }
    STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHOD(FindConnectionPoint)(REFIID iid, IConnectionPoint** out) override {
        if (iid != IID_ITestSink) {
            *out = nullptr;
            return CONNECT_E_NOCONNECTION;
        }
        // The caller receives a counted pointer; the reference taken on the point shows up in this
        // container's refs.
        point.AddRef();
        *out = &point;
        return S_OK;
    }
    void fire() {
        // The cast relies on Advise having turned away sinks that do not offer IID_ITestSink.
        for (auto& s : point.sinks())
            static_cast<ITestSink*>(s.get())->Ping();
    }
    ULONG refs = 1;
    // Declared after refs, so the count is already set when the point is built with a pointer to
    // its container.
    lyra::ConnectionPoint point{this, IID_ITestSink};
};

TEST(ConnectionPoint, AdviseHoldsTheSinkUntilUnadviseAndCookiesAreDistinct) {
    Source source;
    Sink a, b;
    DWORD ca = 0, cb = 0;
    ASSERT_EQ(source.point.Advise(&a, &ca), S_OK);
    ASSERT_EQ(source.point.Advise(&b, &cb), S_OK);
    EXPECT_NE(ca, 0u);
    EXPECT_NE(ca, cb);
    // One reference is the test's own and one is held by the connection.
    EXPECT_EQ(a.refs, 2u);
    source.fire();
    EXPECT_EQ(a.pings, 1);
    EXPECT_EQ(b.pings, 1);

    EXPECT_EQ(source.point.Unadvise(ca), S_OK);
    EXPECT_EQ(a.refs, 1u);
    // A cookie is spent once used; the second attempt finds no connection and leaves a's count
    // alone.
    EXPECT_EQ(source.point.Unadvise(ca), CONNECT_E_NOCONNECTION);
    source.fire();
    EXPECT_EQ(a.pings, 1);
    EXPECT_EQ(b.pings, 2);
    EXPECT_EQ(source.point.Unadvise(cb), S_OK);
}

TEST(ConnectionPoint, RefusesSinksWithoutTheInterfaceAndWhenToldTo) {
    Source source;
    Sink wrong;
    wrong.offersSink = false;
    // A non-zero start shows that the refusal resets the cookie to 0.
    DWORD cookie = 99;
    EXPECT_EQ(source.point.Advise(&wrong, &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(wrong.refs, 1u);

    Sink right;
    // This sink does offer the interface, so the refusal can only come from the switch.
    source.point.setRefuseAdvise(true);
    EXPECT_EQ(source.point.Advise(&right, &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(source.point.sinkCount(), 0u);
}

TEST(ConnectionPoint, LendsItsReferenceCountToTheContainer) {
    Source source;
    IConnectionPoint* p = nullptr;
    ASSERT_EQ(source.FindConnectionPoint(IID_ITestSink, &p), S_OK);
    // The count goes from 1 to 2 here, to 3 while back is held, and returns to 1 after the two
    // releases.
    EXPECT_EQ(source.refs, 2u);
    IConnectionPointContainer* back = nullptr;
    ASSERT_EQ(p->GetConnectionPointContainer(&back), S_OK);
    EXPECT_EQ(back, &source);
    back->Release();
    p->Release();
    EXPECT_EQ(source.refs, 1u);
}

} // namespace
