#pragma once
// How an object saves itself into, and loads itself from, a stream its
// container gives it.

#include "platform/com/storage/StorageInterfaces.h"

struct IPersist : IUnknown {
    STDMETHOD(GetClassID)(CLSID* clsid) PURE;

protected:
    ~IPersist() = default;
};

struct IPersistStream : IPersist {
    // S_OK when the object changed since it was last saved, else S_FALSE.
    STDMETHOD(IsDirty)() PURE;
    STDMETHOD(Load)(IStream* stream) PURE;
    STDMETHOD(Save)(IStream* stream, BOOL clearDirty) PURE;
    // The most bytes Save may write.
    STDMETHOD(GetSizeMax)(ULARGE_INTEGER* size) PURE;

protected:
    ~IPersistStream() = default;
};

inline constexpr IID IID_IPersist = lyra::guid("{0000010C-0000-0000-C000-000000000046}");
inline constexpr IID IID_IPersistStream = lyra::guid("{00000109-0000-0000-C000-000000000046}");
LYRA_INTERFACE_ID(IPersist, IID_IPersist);
LYRA_INTERFACE_ID(IPersistStream, IID_IPersistStream);
LYRA_INTERFACE_BASE(IPersistStream, IPersist);
