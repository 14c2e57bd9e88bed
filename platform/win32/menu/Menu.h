#pragma once
// Menus behind their handles: items in order, each a command, a separator or
// a sub-menu, with its text, state and (for owner-drawn items) item data.

#include <string>
#include <vector>

#include "platform/win32/WinMenu.h"

namespace lyra {

struct MenuItem {
    UINT flags = 0; // MF_ type and state bits (MF_POPUP, MF_SEPARATOR, MF_OWNERDRAW, MF_GRAYED ...)
    UINT id = 0;    // 0xFFFFFFFF for a sub-menu
    HMENU popup = nullptr;
    std::string text;
    ULONG_PTR data = 0;
};

struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
};

Menu* findMenu(HMENU menu);
// The item a position (MF_BYPOSITION) or a command (searched in sub-menus
// too) names, with the menu that holds it.
MenuItem* findMenuItem(HMENU menu, UINT item, UINT flags, Menu** owner = nullptr, int* index = nullptr);

} // namespace lyra
