#pragma once
// The host's note-palette component and the bar that hosts it. The bar finds
// the component's class identifier as the first subkey of
// HKEY_LOCAL_MACHINE "Software\Meridian\LYRA\NotePalette", creates it with
// INotePaletteObject, attaches it to its window and then talks to it through
// INotePalette. Methods are in COM slot order (3 is the first after
// IUnknown's).

#include "core/host/NOTEPALETTE.h"
#include "platform/com/Unknown.h"
#include "platform/win32/WinTypes.h"

// The key whose first subkey names the component's class.
inline constexpr const char* kNotePaletteRegistryKey = "Software\\Meridian\\LYRA\\NotePalette";

struct INotePaletteObject : IUnknown {
    // The component makes its window as a child of parent and keeps the
    // site, through which it reaches INotePaletteSite and INotePaletteSite2.
    STDMETHOD(Attach)(IUnknown* site, HWND parent) PURE;
    // Destroys the window and lets go of the site; the bar calls it before
    // its last release.
    STDMETHOD(Detach)() PURE;

protected:
    ~INotePaletteObject() = default;
};

struct INotePalette : IUnknown {
    // The bar has been put into a floating frame.
    STDMETHOD(OnFloat)() PURE;
    // The bar has been docked; barStyle is its control-bar style, whose
    // alignment bits tell the orientation.
    STDMETHOD(OnDock)(DWORD barStyle) PURE;
    STDMETHOD(GetValues)(NOTEPALETTE* values) PURE;
    STDMETHOD(SetValues)(const NOTEPALETTE* values) PURE;
    // The bar's fixed size for an orientation: the bar lays itself out at
    // exactly this size.
    STDMETHOD(GetBarSize)(BOOL horizontal, SIZE* size) PURE;
    // dynamic 0..7: ppp .. fff.
    STDMETHOD(SelectDynamic)(LONG dynamic) PURE;
    // *follow is preset to 1 by the caller: whether a floating palette is
    // shown and hidden with the activation of its page.
    STDMETHOD(GetFollowActivation)(LONG* follow) PURE;

protected:
    ~INotePalette() = default;
};

// What the bar offers the component.
struct INotePaletteSite : IUnknown {
    // Dock the bar again at its default place.
    STDMETHOD(DockBar)() PURE;
    // Not offered: answers E_FAIL.
    STDMETHOD(Reserved4)() PURE;

protected:
    ~INotePaletteSite() = default;
};

struct INotePaletteSite2 : IUnknown {
    // Not offered: answers E_FAIL.
    STDMETHOD(Reserved3)() PURE;

protected:
    ~INotePaletteSite2() = default;
};

inline constexpr IID IID_INotePaletteObject = lyra::guid("{FFFE0BE7-6CC4-4656-8AD0-90E878ADEA77}");
inline constexpr IID IID_INotePalette = lyra::guid("{F92C0598-7D10-40DF-9FD6-1F91F44DA60E}");
inline constexpr IID IID_INotePaletteSite = lyra::guid("{670A64F3-B985-4BF6-87D9-037E8C582B3D}");
inline constexpr IID IID_INotePaletteSite2 = lyra::guid("{1394FBCA-E5F1-417D-9AFA-D64ECE941A06}");

LYRA_INTERFACE_ID(INotePaletteObject, IID_INotePaletteObject);
LYRA_INTERFACE_ID(INotePalette, IID_INotePalette);
LYRA_INTERFACE_ID(INotePaletteSite, IID_INotePaletteSite);
LYRA_INTERFACE_ID(INotePaletteSite2, IID_INotePaletteSite2);
