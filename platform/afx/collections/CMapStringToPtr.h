#pragma once
// A map from strings to pointers. Keys compare byte for byte (case matters);
// the hash runs h = h * 33 + byte over the key's bytes.

#include "platform/afx/CString.h"
#include "platform/afx/collections/MapCore.h"

namespace lyra::afx {
struct StringKeyTraits {
    using ArgKey = LPCSTR;
    static UINT Hash(LPCSTR key) {
        UINT h = 0;
        for (; key && *key; ++key)
            h = (h << 5) + h + static_cast<unsigned char>(*key);
        return h;
    }
    static bool Equal(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
};
} // namespace lyra::afx

class CMapStringToPtr : public lyra::afx::MapCore<CString, void*, lyra::afx::StringKeyTraits> {
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : MapCore(nBlockSize) {}
};
