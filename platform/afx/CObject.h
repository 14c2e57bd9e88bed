#pragma once
// CObject, the root of the class library's classes, and the macros by which
// a class declares its run-time class (DECLARE_DYNAMIC), dynamic creation
// (DECLARE_DYNCREATE) and serialisation (DECLARE_SERIAL). The IMPLEMENT_
// macros go into the class's source file, inside the class's namespace; the
// run-time class name is the class name as written there.

#include <new>

#include "platform/afx/CRuntimeClass.h"

class CArchive;

class CObject {
public:
    static const CRuntimeClass runtimeClass;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const;
    // Writes the object into, or reads it from, the archive; the base does
    // nothing.
    virtual void Serialize(CArchive& ar);

protected:
    CObject() = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::runtimeClass)

#define DECLARE_DYNAMIC(class_name)                                                                                    \
public:                                                                                                                \
    static const CRuntimeClass runtimeClass;                                                                           \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                                  \
    DECLARE_DYNAMIC(class_name)                                                                                        \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, pfnNew)                                            \
    const CRuntimeClass class_name::runtimeClass = {#class_name, static_cast<int>(sizeof(class_name)), schema, pfnNew, \
                                                    RUNTIME_CLASS(base_class_name)};                                   \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                                 \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, kNotSerializable, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                               \
    CObject* class_name::CreateObject() { return ::lyra::afx::createObject<class_name>(); }                            \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, kNotSerializable, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                                         \
    CObject* class_name::CreateObject() { return ::lyra::afx::createObject<class_name>(); }                            \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)

// The object as class_name when it is of that class or a derived one, else
// null.
#define DYNAMIC_DOWNCAST(class_name, object) (::lyra::afx::dynamicDowncast<class_name>(object))

namespace lyra::afx {

// Dynamic creation does not throw: running out of memory answers null.
template <class T>
CObject* createObject() {
    return new (std::nothrow) T;
}

template <class T>
T* dynamicDowncast(CObject* object) {
    return object && object->IsKindOf(RUNTIME_CLASS(T)) ? static_cast<T*>(object) : nullptr;
}
template <class T>
const T* dynamicDowncast(const CObject* object) {
    return object && object->IsKindOf(RUNTIME_CLASS(T)) ? static_cast<const T*>(object) : nullptr;
}

} // namespace lyra::afx
