/*
 * Tests COM interfaces that are written as nested classes of a CCmdTarget and found through
 * interface maps. CBase offers two interfaces and CDerived adds a third, so a query is answered
 * from the object's own map or from its base's. The nested methods reach the enclosing object
 * through METHOD_PROLOGUE and so share its fields, its module state and one reference count. An
 * object starts with its creator's reference, a successful query adds one, and giving back the
 * last one deletes the object.
 */
#include <gtest/gtest.h>

#include "platform/afx/InterfaceMap.h"

namespace {

struct IGreeter : IUnknown {
    STDMETHOD(Greet)(int* out) PURE;

protected:
    ~IGreeter() = default;
};
struct ICounter : IUnknown {
    STDMETHOD(Count)(int* out) PURE;

protected:
    ~ICounter() = default;
};
struct IExtra : IUnknown {
    STDMETHOD(Extra)(AFX_MODULE_STATE** state) PURE;

protected:
    ~IExtra() = default;
};
constexpr IID IID_IGreeter = lyra::guid("{11111111-0000-0000-0000-000000000001}");
constexpr IID IID_ICounter = lyra::guid("{11111111-0000-0000-0000-000000000002}");
constexpr IID IID_IExtra = lyra::guid("{11111111-0000-0000-0000-000000000003}");
constexpr IID IID_IMissing = lyra::guid("{11111111-0000-0000-0000-000000000004}");

int g_deleted = 0;

class CBase : public CCmdTarget {
public:
    ~CBase() override { ++g_deleted; }
    int greetings = 0;

    DECLARE_INTERFACE_MAP()
    BEGIN_INTERFACE_PART(Greeter, IGreeter)
    STDMETHOD(Greet)(int* out) override;
    END_INTERFACE_PART(Greeter)
    BEGIN_INTERFACE_PART(Counter, ICounter)
    STDMETHOD(Count)(int* out) override;
    END_INTERFACE_PART(Counter)
};

class CDerived : public CBase {
public:
    int finalReleases = 0;

protected:
    void OnFinalRelease() override {
        // Counted before the base call, which deletes the object; no member may be touched after
        // it.
        ++finalReleases;
        CBase::OnFinalRelease();
    }

public:
    DECLARE_INTERFACE_MAP()
    BEGIN_INTERFACE_PART(Extra, IExtra)
    STDMETHOD(Extra)(AFX_MODULE_STATE** state) override;
    END_INTERFACE_PART(Extra)
};

BEGIN_INTERFACE_MAP(CBase, CCmdTarget)
INTERFACE_PART(CBase, IID_IGreeter, Greeter)
INTERFACE_PART(CBase, IID_ICounter, Counter)
END_INTERFACE_MAP()

BEGIN_INTERFACE_MAP(CDerived, CBase)
INTERFACE_PART(CDerived, IID_IExtra, Extra)
END_INTERFACE_MAP()

STDMETHODIMP CBase::XGreeter::Greet(int* out) {
    METHOD_PROLOGUE(CBase, Greeter);
    *out = ++pThis->greetings;
    return S_OK;
}

STDMETHODIMP CBase::XCounter::Count(int* out) {
    METHOD_PROLOGUE(CBase, Counter);
    *out = pThis->greetings * 10;
    return S_OK;
}

STDMETHODIMP CDerived::XExtra::Extra(AFX_MODULE_STATE** state) {
    METHOD_PROLOGUE(CDerived, Extra);
    *state = AfxGetModuleState();
    return S_OK;
}

template <class I>
I* Query(IUnknown* from, REFIID iid) {
    void* out = nullptr;
    return SUCCEEDED(from->QueryInterface(iid, &out)) ? static_cast<I*>(out) : nullptr;
}

} // namespace

TEST(InterfaceMap, NestedInterfacesShareTheObjectsState) {
    auto* object = new CDerived;
    // GetInterface adds no reference, so the three releases at the end match the creator's
    // reference and the two queries.
    IGreeter* greeter = Query<IGreeter>(object->GetInterface(&IID_IUnknown), IID_IGreeter);
    ASSERT_NE(greeter, nullptr);
    ICounter* counter = Query<ICounter>(greeter, IID_ICounter);
    ASSERT_NE(counter, nullptr);
    int n = 0;
    greeter->Greet(&n);
    greeter->Greet(&n);
    counter->Count(&n);
    // Two greetings leave the shared count at 2, and Count answers 2 * 10 = 20. Separate state for
    // each interface would give 0.
    EXPECT_EQ(n, 20);
    counter->Release();
    greeter->Release();
    object->InternalRelease();
}

TEST(InterfaceMap, QueriesSearchBaseMapsAndKeepOneIdentity) {
    auto* object = new CDerived;
    IUnknown* viaObject = object->GetControllingUnknown();
    IExtra* extra = Query<IExtra>(viaObject, IID_IExtra);
    IGreeter* greeter = Query<IGreeter>(extra, IID_IGreeter);
    ASSERT_NE(extra, nullptr);
    ASSERT_NE(greeter, nullptr);
    // Every interface answers the same IUnknown: the derived map's first entry.
    IUnknown* id1 = Query<IUnknown>(extra, IID_IUnknown);
    IUnknown* id2 = Query<IUnknown>(greeter, IID_IUnknown);
    EXPECT_EQ(id1, id2);
    EXPECT_EQ(id1, static_cast<IUnknown*>(extra));

    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(greeter->QueryInterface(IID_IMissing, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // With no place to store the result, the query reports the bad pointer even though the
    // interface exists.
    EXPECT_EQ(greeter->QueryInterface(IID_IGreeter, nullptr), E_POINTER);

    // A base-class object does not answer the derived class's interface.
    auto* base = new CBase;
    // The search goes from a class's map to its base's, not down to a derived class.
    EXPECT_EQ(base->GetInterface(&IID_IExtra), nullptr);
    base->InternalRelease();

    // Four queries succeeded, so four references go back before the creator's. id1 and id2 are
    // equal but hold one reference each.
    for (IUnknown* p : {static_cast<IUnknown*>(extra), static_cast<IUnknown*>(greeter), id1, id2})
        p->Release();
    object->InternalRelease();
}

TEST(InterfaceMap, TheLastReleaseRunsOnFinalReleaseOnce) {
    // Other tests delete CBase objects too, so the count restarts here.
    g_deleted = 0;
    auto* object = new CDerived;
    EXPECT_EQ(object->m_dwRef.load(), 1);
    IGreeter* greeter = Query<IGreeter>(object->GetControllingUnknown(), IID_IGreeter);
    // The creator holds 1, the query made it 2 and this makes it 3.
    EXPECT_EQ(greeter->AddRef(), 3u);
    EXPECT_EQ(greeter->Release(), 2u);
    EXPECT_EQ(object->InternalRelease(), 1u); // the creator's reference
    EXPECT_EQ(g_deleted, 0);
    // Reading the object is still allowed because greeter holds the last reference; after the next
    // Release it is gone.
    EXPECT_EQ(object->finalReleases, 0);
    EXPECT_EQ(greeter->Release(), 0u);
    EXPECT_EQ(g_deleted, 1);
}

TEST(InterfaceMap, MethodsRunInTheModuleStateTheObjectWasMadeIn) {
    static int anchor;
    AFX_MODULE_STATE plugin(TRUE, reinterpret_cast<HMODULE>(&anchor));
    CDerived* object = nullptr;
    {
        // The plug-in's state is current only inside these braces, so the object is made in it and
        // later called from the application's state.
        AFX_MANAGE_STATE(&plugin);
        object = new CDerived;
    }
    EXPECT_EQ(object->m_pModuleState, &plugin);
    IExtra* extra = Query<IExtra>(object->GetControllingUnknown(), IID_IExtra);
    AFX_MODULE_STATE* during = nullptr;
    extra->Extra(&during);
    EXPECT_EQ(during, &plugin);
    // The switch made for the call was undone on return.
    EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
    extra->Release();
    object->InternalRelease();
}
