#pragma once
// How an object names the property pages that show it, and how a container
// shows a page: the page (IPropertyPage) lives in a window the container
// gives it and talks back through the container's site (IPropertyPageSite).

#include "platform/com/OleString.h"
#include "platform/com/Unknown.h"
#include "platform/win32/WinMessages.h"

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

// What a page tells its container about itself. The strings are task memory
// that the container frees with CoTaskMemFree.
struct PROPPAGEINFO {
    ULONG cb;
    LPOLESTR pszTitle;
    SIZE size;
    LPOLESTR pszDocString;
    LPOLESTR pszHelpFile;
    DWORD dwHelpContext;
};
using LPPROPPAGEINFO = PROPPAGEINFO*;

// OnStatusChange flags.
constexpr DWORD PROPPAGESTATUS_DIRTY = 0x1;
constexpr DWORD PROPPAGESTATUS_VALIDATE = 0x2;
constexpr DWORD PROPPAGESTATUS_CLEAN = 0x4;

struct IPropertyPageSite : IUnknown {
    STDMETHOD(OnStatusChange)(DWORD flags) PURE;
    STDMETHOD(GetLocaleID)(LCID* locale) PURE;
    STDMETHOD(GetPageContainer)(IUnknown** container) PURE;
    // S_OK when the container used the key message, else S_FALSE.
    STDMETHOD(TranslateAccelerator)(MSG* msg) PURE;

protected:
    ~IPropertyPageSite() = default;
};

struct IPropertyPage : IUnknown {
    STDMETHOD(SetPageSite)(IPropertyPageSite* site) PURE;
    STDMETHOD(Activate)(HWND parent, LPCRECT rect, BOOL modal) PURE;
    STDMETHOD(Deactivate)() PURE;
    STDMETHOD(GetPageInfo)(PROPPAGEINFO* info) PURE;
    STDMETHOD(SetObjects)(ULONG count, IUnknown** objects) PURE;
    STDMETHOD(Show)(UINT cmdShow) PURE;
    STDMETHOD(Move)(LPCRECT rect) PURE;
    STDMETHOD(IsPageDirty)() PURE;
    STDMETHOD(Apply)() PURE;
    STDMETHOD(Help)(LPCOLESTR helpDir) PURE;
    // S_OK when the page used the key message, else S_FALSE.
    STDMETHOD(TranslateAccelerator)(MSG* msg) PURE;

protected:
    ~IPropertyPage() = default;
};

inline constexpr IID IID_IPropertyPageSite = lyra::guid("{B196B28C-BAB4-101A-B69C-00AA00341D07}");
inline constexpr IID IID_IPropertyPage = lyra::guid("{B196B28D-BAB4-101A-B69C-00AA00341D07}");
LYRA_INTERFACE_ID(IPropertyPageSite, IID_IPropertyPageSite);
LYRA_INTERFACE_ID(IPropertyPage, IID_IPropertyPage);
