/*
 * Answers type questions from static CRuntimeClass records, each linked to its base class's
 * record. GetRuntimeClass is virtual, so a check starts at the object's actual class and follows
 * the links until a match or the null after CObject.
 */
#include "platform/afx/CObject.h"

const CRuntimeClass CObject::runtimeClass = {"CObject", static_cast<int>(sizeof(CObject)), kNotSerializable, nullptr,
                                             nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &CObject::runtimeClass; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != kNotSerializable; }

void CObject::Serialize(CArchive&) {}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    ASSERT(pBaseClass != nullptr);
    // Starts at this record, so a class counts as derived from itself. Records are compared by
    // address, not by name.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == pBaseClass)
            return TRUE;
    return FALSE;
}
