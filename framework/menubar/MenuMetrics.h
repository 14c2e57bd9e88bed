#pragma once
// What the menu bar and its drop-downs share: the system's menu font, the
// mnemonic of an item text, and where a drop-down goes on the work area.

#include "platform/afx/CRect.h"
#include "platform/afx/gdi/CGdiObject.h"

namespace lyra {

// Makes font the system menu font (NONCLIENTMETRICS lfMenuFont).
void CreateMenuFont(CFont& font);

// The character after the first "&" of text (one UTF-8 character, as a code
// point below 0x10000), 0 when there is none or the "&" ends the text.
unsigned MnemonicOf(const char* text);

// The code point of a single-character key name ("F", "1"), 0 otherwise.
unsigned SingleCharacter(const char* name);

// ASCII letters folded to upper case, everything else as it is.
inline unsigned FoldMnemonic(unsigned c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// Where a drop-down of size (width, height) as measured goes, in screen
// coordinates. anchor is the bar item (a drop-down of the bar) or the
// parent drop-down's item (a child); parentWidth is the parent drop-down's
// window width (children only). The window is 5 pixels larger each way than
// what was measured.
struct MenuPlacement {
    CRect anchor;
    bool child = false;
    int parentWidth = 0;
    CSize measured;
    CRect workArea;
};
CRect PlaceDropDown(const MenuPlacement& p);

} // namespace lyra
