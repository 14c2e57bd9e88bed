#pragma once
// Run-time class information: each class that declares itself dynamic has
// one constant CRuntimeClass naming it, its base and, when it is dynamically
// creatable, how to make one. The records are constant-initialised, so they
// can be used from any static constructor.

#include "platform/afx/AfxDefs.h"

class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    // The serialisation schema; 0xFFFF for classes that are not serialisable.
    UINT m_wSchema;
    // Null for classes that cannot be created dynamically.
    CObject* (*m_pfnCreateObject)();
    // Null only for CObject.
    const CRuntimeClass* m_pBaseClass;

    // A new object of the class, owned by the caller; null when the class is
    // not dynamically creatable or memory runs out.
    CObject* CreateObject() const;
    // True when this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

constexpr UINT kNotSerializable = 0xFFFF;
