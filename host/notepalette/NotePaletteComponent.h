#pragma once
// The host's note palette: a COM object with a window of its own inside the
// bar that attaches it. The user chooses a note value (whole to 64th), a dot
// or a tuplet of 3 to 15, a dynamic (ppp to fff, which sets the velocity)
// and types a velocity and a gate; the bar reads and writes the same values
// as a NOTEPALETTE record, kept byte for byte.

#include <array>

#include "core/host/NotePaletteInterfaces.h"
#include "platform/com/ComObject.h"
#include "platform/win32/WinUser.h"

namespace lyra::notepalette {

// The palette's values before anybody sets them: a quarter note, f, velocity
// 88, gate 100.
inline constexpr NOTEPALETTE kInitialValues = {2, 0, NOTEPALETTE_NO_TUPLET, 100, 5, 88, {0, 0, 0}};

// The velocity a dynamic sets: ppp .. fff.
inline constexpr std::array<BYTE, 8> kDynamicVelocity = {24, 36, 48, 64, 76, 88, 104, 120};

// What the two fields take; typed values outside are brought inside.
inline constexpr int kMinVelocity = 1, kMaxVelocity = 127;
inline constexpr int kMinGate = 1, kMaxGate = 200;

// The window class of the palette's window.
inline constexpr const char* kWindowClass = "LyraNotePalette";

class NotePaletteComponent final : public ComObject<SingleThreadedCount, INotePaletteObject, INotePalette> {
public:
    NotePaletteComponent();
    ~NotePaletteComponent() override;

    // INotePaletteObject
    STDMETHOD(Attach)(IUnknown* site, HWND parent) override;
    STDMETHOD(Detach)() override;
    // INotePalette
    STDMETHOD(OnFloat)() override;
    STDMETHOD(OnDock)(DWORD barStyle) override;
    STDMETHOD(GetValues)(NOTEPALETTE* values) override;
    STDMETHOD(SetValues)(const NOTEPALETTE* values) override;
    STDMETHOD(GetBarSize)(BOOL horizontal, SIZE* size) override;
    STDMETHOD(SelectDynamic)(LONG dynamic) override;
    STDMETHOD(GetFollowActivation)(LONG* follow) override;

    // The procedure of the palette window's class.
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK FieldProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    bool CreateControls();
    void Layout();
    // Shows the values in the controls.
    void Refresh();
    void OnControl(int id, int code);
    void TakeField(int id);
    // The bar passes the focus on to its frame, so the page's keys keep
    // working after a click on the palette.
    void ReturnFocus();
    void DockAgain();

    NOTEPALETTE values_ = kInitialValues;
    HWND hwnd_ = nullptr;
    IUnknown* site_ = nullptr;
    bool floating_ = false;
    bool horizontal_ = true;
    bool refreshing_ = false;
};

// Objects and server locks alive; the library may unload at zero.
LONG LiveServerObjects();
void AddServerObject();
void ReleaseServerObject();

} // namespace lyra::notepalette
