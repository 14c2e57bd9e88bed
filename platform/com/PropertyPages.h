#pragma once
// How an object names the property pages that show it.

#include "platform/com/Unknown.h"

// A counted array of GUIDs in task memory; the receiver frees pElems with
// CoTaskMemFree.
struct CAUUID {
    ULONG cElems;
    GUID* pElems;
};

struct ISpecifyPropertyPages : IUnknown {
    STDMETHOD(GetPages)(CAUUID* pages) PURE;

protected:
    ~ISpecifyPropertyPages() = default;
};

inline constexpr IID IID_ISpecifyPropertyPages = lyra::guid("{B196B28B-BAB4-101A-B69C-00AA00341D07}");
LYRA_INTERFACE_ID(ISpecifyPropertyPages, IID_ISpecifyPropertyPages);
