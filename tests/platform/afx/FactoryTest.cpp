/*
 * Drives one module's class factories through the calls a COM server answers: finding a class
 * object, creating instances and saying whether it may unload. The fixture builds a module state
 * with one factory in it, and its helpers make that state current first, because the answers
 * depend on the current module. A test must register the factory before it can look it up; the
 * factory then makes CWidget objects. Their constructor and destructor move the module's lock and
 * g_alive together, so a test can compare the unload answer with the objects left alive.
 */
#include <gtest/gtest.h>

#include <new>

#include "platform/afx/COleObjectFactory.h"

namespace {

constexpr CLSID CLSID_Widget = lyra::guid("{22222222-0000-0000-0000-000000000001}");
constexpr CLSID CLSID_Other = lyra::guid("{22222222-0000-0000-0000-000000000002}");
constexpr IID IID_IWidget = lyra::guid("{22222222-0000-0000-0000-0000000000A1}");

struct IWidget : IUnknown {
    STDMETHOD(Module)(AFX_MODULE_STATE** out) PURE;

protected:
    ~IWidget() = default;
};

int g_alive = 0;
bool g_throwOnCreate = false;

// A COM object as the plug-ins make them: it holds a lock on its module
// while it lives.
class CWidget : public CCmdTarget {
    DECLARE_DYNCREATE(CWidget)

public:
    CWidget() {
        // Throws before the lock and the count are taken. The destructor does not run for an
        // object whose constructor threw, so anything taken earlier would stay taken.
        if (g_throwOnCreate)
            throw std::bad_alloc();
        AfxOleLockApp();
        ++g_alive;
    }
    ~CWidget() override {
        --g_alive;
        AfxOleUnlockApp();
    }
    DECLARE_INTERFACE_MAP()
    BEGIN_INTERFACE_PART(Widget, IWidget)
    STDMETHOD(Module)(AFX_MODULE_STATE** out) override;
    END_INTERFACE_PART(Widget)
};

IMPLEMENT_DYNCREATE(CWidget, CCmdTarget)
BEGIN_INTERFACE_MAP(CWidget, CCmdTarget)
INTERFACE_PART(CWidget, IID_IWidget, Widget)
END_INTERFACE_MAP()

STDMETHODIMP CWidget::XWidget::Module(AFX_MODULE_STATE** out) {
    // Switches to the widget's module state for the length of the call, so the answer does not
    // depend on the state the caller runs in.
    METHOD_PROLOGUE(CWidget, Widget);
    *out = AfxGetModuleState();
    return S_OK;
}

int anchor;

class FactoryTest : public testing::Test {
protected:
    // The address of anchor is a handle value no other module can share. The state is declared
    // before the factory, which is built with its address and has to be destroyed first.
    AFX_MODULE_STATE module{TRUE, reinterpret_cast<HMODULE>(&anchor)};
    COleObjectFactory factory{&module, CLSID_Widget, RUNTIME_CLASS(CWidget), FALSE, "Widget"};

    HRESULT GetClassObject(REFCLSID clsid, IClassFactory** out) {
        AFX_MANAGE_STATE(&module);
        return AfxDllGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(out));
    }
    HRESULT CanUnload() {
        AFX_MANAGE_STATE(&module);
        return AfxDllCanUnloadNow();
    }
    void RegisterAll() {
        AFX_MANAGE_STATE(&module);
        COleObjectFactory::RegisterAll();
    }
};

} // namespace

TEST_F(FactoryTest, OnlyRegisteredFactoriesOfTheModuleAreFound) {
    // Starts as a non-null value so that the null check below proves the failed lookup cleared it.
    IClassFactory* cf = reinterpret_cast<IClassFactory*>(1);
    EXPECT_EQ(GetClassObject(CLSID_Widget, &cf), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(cf, nullptr);
    RegisterAll();
    EXPECT_TRUE(factory.IsRegistered());
    ASSERT_EQ(GetClassObject(CLSID_Widget, &cf), S_OK);
    cf->Release();
    EXPECT_EQ(GetClassObject(CLSID_Other, &cf), CLASS_E_CLASSNOTAVAILABLE);
    // Another module's state does not see this module's factories.
    EXPECT_EQ(AfxDllGetClassObject(CLSID_Widget, IID_IClassFactory, reinterpret_cast<void**>(&cf)),
              CLASS_E_CLASSNOTAVAILABLE);
}

TEST_F(FactoryTest, CreatesObjectsInTheModuleAndCountsThem) {
    RegisterAll();
    IClassFactory* cf = nullptr;
    ASSERT_EQ(GetClassObject(CLSID_Widget, &cf), S_OK);
    // The class factory reference held in cf does not keep the module loaded by itself.
    EXPECT_EQ(CanUnload(), S_OK);

    IWidget* widget = nullptr;
    ASSERT_EQ(cf->CreateInstance(nullptr, IID_IWidget, reinterpret_cast<void**>(&widget)), S_OK);
    EXPECT_EQ(g_alive, 1);
    EXPECT_EQ(CanUnload(), S_FALSE);
    AFX_MODULE_STATE* during = nullptr;
    widget->Module(&during);
    EXPECT_EQ(during, &module);
    EXPECT_EQ(widget->Release(), 0u);
    EXPECT_EQ(g_alive, 0);
    EXPECT_EQ(CanUnload(), S_OK);

    // A refused interface leaves no object behind.
    void* none = nullptr;
    // CLSIDs and IIDs are both GUIDs, so CLSID_Other can stand as an interface id that the
    // widget's map lacks.
    EXPECT_EQ(cf->CreateInstance(nullptr, CLSID_Other, &none), E_NOINTERFACE);
    EXPECT_EQ(g_alive, 0);
    // A non-null outer object asks for aggregation; the factory's own interface is merely a
    // pointer at hand.
    EXPECT_EQ(cf->CreateInstance(&factory.m_xClassFactory, IID_IWidget, &none), CLASS_E_NOAGGREGATION);

    // A server lock keeps the module too.
    cf->LockServer(TRUE);
    EXPECT_EQ(CanUnload(), S_FALSE);
    cf->LockServer(FALSE);
    EXPECT_EQ(CanUnload(), S_OK);
    cf->Release();
}

TEST_F(FactoryTest, AnObjectThatCannotBeMadeFailsCreateInstanceWithoutAnException) {
    RegisterAll();
    IClassFactory* cf = nullptr;
    ASSERT_EQ(GetClassObject(CLSID_Widget, &cf), S_OK);
    g_throwOnCreate = true;
    void* widget = reinterpret_cast<void*>(1);
    EXPECT_EQ(cf->CreateInstance(nullptr, IID_IWidget, &widget), E_OUTOFMEMORY);
    // The flag is global, so it is cleared before the second creation, which must succeed with the
    // same factory.
    g_throwOnCreate = false;
    EXPECT_EQ(widget, nullptr);
    EXPECT_EQ(g_alive, 0);
    EXPECT_EQ(CanUnload(), S_OK);
    ASSERT_EQ(cf->CreateInstance(nullptr, IID_IWidget, &widget), S_OK);
    static_cast<IWidget*>(widget)->Release();
    cf->Release();
}

TEST_F(FactoryTest, ADestroyedFactoryLeavesItsModulesList) {
    {
        COleObjectFactory extra(&module, CLSID_Other, RUNTIME_CLASS(CWidget), FALSE, "Other");
        // The fixture's factory and this one make two, without RegisterAll: construction alone
        // puts a factory on the list.
        EXPECT_EQ(module.m_factoryList.size(), 2u);
    }
    ASSERT_EQ(module.m_factoryList.size(), 1u);
    EXPECT_EQ(module.m_factoryList[0], &factory);
}
