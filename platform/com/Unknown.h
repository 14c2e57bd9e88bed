#pragma once
// IUnknown and IClassFactory. COM interfaces are abstract classes whose
// virtual functions are declared in COM slot order and which have no virtual
// destructor, so that the vtable is exactly the interface.

#include <utility>

#include "platform/com/Guid.h"

#if defined(_WIN32)
#include <unknwn.h>
#else
#define STDMETHOD(name) virtual HRESULT STDMETHODCALLTYPE name
#define STDMETHOD_(type, name) virtual type STDMETHODCALLTYPE name
#define PURE = 0

struct IUnknown {
    STDMETHOD(QueryInterface)(REFIID riid, void** object) PURE;
    STDMETHOD_(ULONG, AddRef)() PURE;
    STDMETHOD_(ULONG, Release)() PURE;

protected:
    ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

struct IClassFactory : IUnknown {
    STDMETHOD(CreateInstance)(IUnknown* outer, REFIID riid, void** object) PURE;
    STDMETHOD(LockServer)(BOOL lock) PURE;

protected:
    ~IClassFactory() = default;
};

inline constexpr IID IID_IUnknown = lyra::guid("{00000000-0000-0000-C000-000000000046}");
inline constexpr IID IID_IClassFactory = lyra::guid("{00000001-0000-0000-C000-000000000046}");
#endif

// The IID of an interface type, for templates: each interface declares a
// specialisation next to its definition.
template <class I>
struct InterfaceId;
template <>
struct InterfaceId<IUnknown> {
    static constexpr const IID& value = IID_IUnknown;
};
template <>
struct InterfaceId<IClassFactory> {
    static constexpr const IID& value = IID_IClassFactory;
};
#define LYRA_INTERFACE_ID(Interface, iid)                                                                              \
    template <>                                                                                                        \
    struct InterfaceId<Interface> {                                                                                    \
        static constexpr const IID& value = iid;                                                                       \
    }

// The interface an interface derives from, for templates that answer a
// query for the base too (IStream is also an ISequentialStream). IUnknown
// unless an interface declares otherwise next to its definition.
template <class I>
struct InterfaceBase {
    using type = IUnknown;
};
#define LYRA_INTERFACE_BASE(Interface, Base)                                                                           \
    template <>                                                                                                        \
    struct InterfaceBase<Interface> {                                                                                  \
        using type = Base;                                                                                             \
    }

namespace lyra {

// An owning interface pointer: releases what it holds. Used by our own code;
// code written in the class library's shape calls AddRef and Release itself.
template <class I>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference to p.
    explicit ComPtr(I* p) : p_(p) {
        if (p_)
            p_->AddRef();
    }
    ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~ComPtr() { reset(); }
    ComPtr& operator=(ComPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    // Adopts a reference the caller already owns.
    static ComPtr adopt(I* p) {
        ComPtr r;
        r.p_ = p;
        return r;
    }
    void reset() {
        if (auto* p = std::exchange(p_, nullptr))
            p->Release();
    }
    // Gives up ownership without releasing.
    I* detach() { return std::exchange(p_, nullptr); }
    // For out-parameters: releases what is held and answers the slot.
    I** put() {
        reset();
        return &p_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

    I* get() const { return p_; }
    I* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    template <class J>
    ComPtr<J> query() const {
        ComPtr<J> r;
        if (p_)
            p_->QueryInterface(InterfaceId<J>::value, r.putVoid());
        return r;
    }

private:
    I* p_ = nullptr;
};

} // namespace lyra
