/*
 * Reads each command item's text and state, swaps what follows the tab for CAccelTable::GetKeyText
 * and writes the item back in place.
 */
#include "framework/accel/MenuKeyTexts.h"

#include <string>

namespace {

// ModifyMenu sets the state anew from its flags, so these bits are carried over; other bits from
// GetMenuState are dropped.
constexpr UINT kStateFlags =
    MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT | MF_MENUBREAK | MF_MENUBARBREAK | MFT_RADIOCHECK;

} // namespace

void ShowKeyTextsInMenu(HMENU popup, const CAccelTable& table) {
    const int count = GetMenuItemCount(popup);
    for (int pos = 0; pos < count; ++pos) {
        // As an int a sub-menu's 0xFFFFFFFF is -1, so one test skips sub-menus and separators (0).
        const auto id = static_cast<int>(GetMenuItemID(popup, pos));
        if (id <= 0)
            continue;
        const UINT position = static_cast<UINT>(pos);
        const int length = GetMenuString(popup, position, nullptr, 0, MF_BYPOSITION);
        std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
        GetMenuString(popup, position, text.data(), static_cast<int>(text.size()), MF_BYPOSITION);
        text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
        const std::size_t tab = text.find('\t');
        // "Copy\tCtrl+C" is cut to "Copy\t".
        if (tab == std::string::npos)
            text += '\t';
        else
            text.resize(tab + 1);
        text += table.GetKeyText(static_cast<UINT>(id)).str();
        const UINT state = GetMenuState(popup, position, MF_BYPOSITION) & kStateFlags;
        ModifyMenu(popup, position, MF_BYPOSITION | MF_STRING | state, static_cast<UINT_PTR>(id), text.c_str());
    }
}
