#pragma once
// How GetHGlobalFromStream and GetHGlobalFromILockBytes recognise our own
// objects on global memory: they answer this private interface.

#include "platform/com/storage/StorageInterfaces.h"

namespace lyra {

struct IGlobalMemoryAccess : IUnknown {
    STDMETHOD_(HGLOBAL, GetGlobalMemory)() PURE;

protected:
    ~IGlobalMemoryAccess() = default;
};

inline constexpr IID IID_IGlobalMemoryAccess = guid("{6C79A7A1-3F0B-4E59-9B51-2D0E1C4A8F30}");

} // namespace lyra

LYRA_INTERFACE_ID(lyra::IGlobalMemoryAccess, lyra::IID_IGlobalMemoryAccess);
