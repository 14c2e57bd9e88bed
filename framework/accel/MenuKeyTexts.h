#pragma once
// The current keys shown in a menu: the page calls this for each of its own
// popups as it opens.

#include "framework/accel/CAccelTable.h"

// Rewrites every command item of the popup (id above 0) to its text up to
// and including the first tab (the whole text and a tab when it has none)
// followed by the table's key text for the item, keeping the item's state.
// A key hint written in the resource is thus replaced by the current key, or
// by nothing. Sub-menus are left to their own opening.
void ShowKeyTextsInMenu(HMENU popup, const CAccelTable& table);
