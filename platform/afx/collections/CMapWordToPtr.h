#pragma once
// A map from 16-bit words to pointers; the hash is the word shifted right by
// four bits.

#include "platform/afx/collections/MapCore.h"

namespace lyra::afx {
struct WordKeyTraits {
    using ArgKey = WORD;
    static UINT Hash(WORD key) { return static_cast<UINT>(key) >> 4; }
    static bool Equal(WORD a, WORD b) { return a == b; }
};
} // namespace lyra::afx

class CMapWordToPtr : public lyra::afx::MapCore<WORD, void*, lyra::afx::WordKeyTraits> {
public:
    explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : MapCore(nBlockSize) {}
};
