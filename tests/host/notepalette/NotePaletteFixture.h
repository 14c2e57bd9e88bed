#pragma once
// The component as a bar gets it: registered into a registry of the test's
// own, created by the class identifier that the registry key names, and
// attached to a window standing in for the bar. Input is injected through
// the real queues and pumped.

#include <gtest/gtest.h>

#include <string>

#include "core/host/NotePaletteInterfaces.h"
#include "host/notepalette/NotePaletteLayout.h"
#include "platform/com/ComObject.h"
#include "platform/registry/Registry.h"
#include "platform/win32/Windows.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"
#include "support/NotePaletteServer.h"
#include "support/ScratchDir.h"

namespace lyra::notepalette {

// The bar's side of the calls back: counts DockBar.
class FakeSite final : public ComObject<SingleThreadedCount, INotePaletteSite, INotePaletteSite2> {
public:
    STDMETHOD(DockBar)() override {
        ++docks;
        return S_OK;
    }
    STDMETHOD(Reserved4)() override { return E_FAIL; }
    STDMETHOD(Reserved3)() override { return E_FAIL; }
    ULONG references() {
        AddRef();
        return Release();
    }
    int docks = 0;
};

class NotePaletteTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The first subkey of the palette key, as the bar reads it.
    static std::string FirstRegisteredClass();
    // Creates and attaches the component; the parent is a plain top-level
    // window of the horizontal bar size.
    void Attach();
    void pump();
    HWND paletteWindow() const;
    HWND control(int id) const { return GetDlgItem(paletteWindow(), id); }
    void click(int id);
    void type(int id, const std::string& digits);
    NOTEPALETTE values();

    test::ScratchDir dir_{"lyra-notepalette"};
    HWND parent = nullptr;
    INotePaletteObject* object = nullptr;
    INotePalette* palette = nullptr;
    FakeSite* site = nullptr;
};

} // namespace lyra::notepalette
