#pragma once
// A map from pointers to pointers; the hash is the address shifted right by
// four bits (heap addresses are aligned).

#include <cstdint>

#include "platform/afx/collections/MapCore.h"

namespace lyra::afx {
struct PtrKeyTraits {
    using ArgKey = void*;
    static UINT Hash(const void* key) { return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(key) >> 4); }
    static bool Equal(const void* a, const void* b) { return a == b; }
};
} // namespace lyra::afx

class CMapPtrToPtr : public lyra::afx::MapCore<void*, void*, lyra::afx::PtrKeyTraits> {
public:
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : MapCore(nBlockSize) {}
};
