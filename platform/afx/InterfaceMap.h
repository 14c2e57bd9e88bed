#pragma once
// Interface maps and nested interface objects.
//
// In the class:
//     DECLARE_INTERFACE_MAP()
//     BEGIN_INTERFACE_PART(Plugin, ISeqPlugin)
//         STDMETHOD(Connect)(...) override;
//     END_INTERFACE_PART(Plugin)          // declares the member m_xPlugin
// In its source file:
//     BEGIN_INTERFACE_MAP(COMPSDoc, CDocument)
//         INTERFACE_PART(COMPSDoc, IID_ISeqPlugin, Plugin)
//     END_INTERFACE_MAP()
//     STDMETHODIMP COMPSDoc::XPlugin::Connect(...) {
//         METHOD_PROLOGUE(COMPSDoc, Plugin)   // pThis, and the module's state
//         ...
//     }
// A query looks through the class's map first, then its base classes' maps.
// The nested object knows its outer object by pointer; nothing depends on
// member offsets.

#include "platform/afx/CCmdTarget.h"

#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE

#define DECLARE_INTERFACE_MAP()                                                                                        \
private:                                                                                                               \
    static const AFX_INTERFACEMAP_ENTRY _interfaceEntries[];                                                           \
                                                                                                                       \
protected:                                                                                                             \
    static const AFX_INTERFACEMAP interfaceMap;                                                                        \
    const AFX_INTERFACEMAP* GetInterfaceMap() const override;                                                          \
                                                                                                                       \
public:

#define BEGIN_INTERFACE_PART(localClass, baseInterface)                                                                \
    class X##localClass : public ::lyra::afx::NestedInterface<baseInterface> {                                         \
    public:                                                                                                            \
        using NestedInterface::NestedInterface;

#define END_INTERFACE_PART(localClass)                                                                                 \
    }                                                                                                                  \
    m_x##localClass{this};                                                                                             \
    friend class X##localClass;

#define BEGIN_INTERFACE_MAP(theClass, theBase)                                                                         \
    const AFX_INTERFACEMAP* theClass::GetInterfaceMap() const { return &theClass::interfaceMap; }                      \
    const AFX_INTERFACEMAP theClass::interfaceMap = {&theBase::interfaceMap, &theClass::_interfaceEntries[0]};         \
    const AFX_INTERFACEMAP_ENTRY theClass::_interfaceEntries[] = {

#define INTERFACE_PART(theClass, iid, localClass)                                                                      \
    {&(iid), [](CCmdTarget* target) -> IUnknown* { return &static_cast<theClass*>(target)->m_x##localClass; }},

#define END_INTERFACE_MAP()                                                                                            \
    { nullptr, nullptr }                                                                                               \
    }                                                                                                                  \
    ;

// Inside a nested object's method: pThis is the outer object, and the
// calling thread runs in the object's module state until the method returns.
#define METHOD_PROLOGUE(theClass, localClass)                                                                          \
    [[maybe_unused]] theClass* pThis = static_cast<theClass*>(Owner());                                                \
    AFX_MANAGE_STATE(pThis->m_pModuleState)
