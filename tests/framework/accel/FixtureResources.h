#pragma once
// A small plug-in's resources for the shortcut-key tests: a menu with a
// sub-menu, the same menu after an update, command strings of every shape
// and a default accelerator table.

#include "framework/accel/ShortcutKeyFile.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinMenu.h"
#include "platform/win32/resource/Resources.h"

namespace accel_fixture {

inline constexpr BYTE kKey = FVIRTKEY | FNOINVERT;

inline constexpr lyra::MenuItemResource kMenu[] = {
    {0, "&Edit", 0, MF_POPUP},
    {1, "&Undo\tCtrl+Z", 57643},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "&Transpose", 0, MF_POPUP},
    {2, "&Up", 501},
    {2, "&Down", 502},
    {0, "&Help", 0, MF_POPUP},
    {1, "&About...", 57664},
};
// The same menu after an update: "&Up" is now "Octave &Up", "&Down" got a
// new id, the Help menu is spelled in capitals and its only item renamed.
// clang-format off
inline constexpr lyra::MenuItemResource kMenuLater[] = {
    {0, "&Edit", 0, MF_POPUP},
    {1, "&Undo\tCtrl+Z", 57643},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "&Transpose", 0, MF_POPUP},
    {2, "Octave &Up", 501},
    {2, "&Down", 512},
    {0, "&HELP", 0, MF_POPUP},
    {1, "&About Fixture...", 57664},
};

inline constexpr lyra::StringResource kStrings[] = {
    {200, "Add\nAdd"},
    {201, "Only a prompt"},
    {202, "Changes the focus\nFocus change\nSelect"},
    {203, "Prompt\n\nSelect"},
    {204, "Prompt\nUp key\n"},
};
// clang-format on

inline constexpr lyra::AcceleratorEntry kDefaults[] = {
    {kKey | FCONTROL, 'Z', 57643},
    {kKey, VK_UP, 501},
    {kKey, VK_TAB, 202},
    {kKey, VK_F2, 999}, // no such command
    {kKey, 'D', 502},
};

struct Resources {
    lyra::MenuResource menus[1];
    lyra::AcceleratorResource accelerators[1];
    lyra::ResourceSet set{};
    explicit Resources(std::span<const lyra::MenuItemResource> menu)
        : menus{{4015, menu}}, accelerators{{4014, kDefaults}} {
        set.strings = kStrings;
        set.menus = menus;
        set.accelerators = accelerators;
    }
};

// The string commands the fixture's page adds: 205 has no string.
inline constexpr CommandIdRange kStringCommands[] = {{202, 205}, {200, 201}};

} // namespace accel_fixture
