#pragma once
// The genre list of the Shortcut Key dialog: a list box whose horizontal
// scroll extent grows with the longest genre added, so a long name can be
// scrolled into view.

#include "platform/afx/controls/CListBox.h"

class CGenreListBox : public CListBox {
    DECLARE_DYNAMIC(CGenreListBox)

public:
    // Adds the string and widens the horizontal extent to the string's
    // width, one space included, in the list box's font.
    int AddString(LPCSTR lpszItem);
};
