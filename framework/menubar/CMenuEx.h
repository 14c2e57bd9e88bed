#pragma once
// CMenuEx: a menu whose items draw themselves: an image column (empty when
// no toolbar of the menu's id gives images), the label, the key text after
// the tab right-aligned, check marks in a sunken box, and the embossed look
// of disabled items. The drop-downs of the menu bar show their copy of a
// popup through one.

#include <memory>
#include <vector>

#include "platform/afx/CRect.h"
#include "platform/afx/gdi/CGdiObject.h"
#include "platform/afx/menu/CMenu.h"

class CMenuEx : public CMenu {
    DECLARE_DYNCREATE(CMenuEx)

public:
    // What an owner-drawn item carries.
    struct ItemData {
        CString text;   // the whole item text, key text after a tab
        int image = -1; // index in the image list, -1 for none
    };

    CMenuEx();
    ~CMenuEx() override;

    // Creates the holding menu with popup as its pop-up 0 (the menu then
    // owns it) and makes popup's items owner-drawn.
    BOOL AttachPopup(HMENU popup);
    // Pop-up 0, or null.
    HMENU Popup() const;
    // Destroys the menu with its pop-up and forgets the items.
    void Clear();

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CSize ImageSize() const { return m_sizeImage; }

private:
    void MakeOwnerDrawn(HMENU popup);

    HANDLE m_hImageList = nullptr; // no toolbar resource gives one yet
    CSize m_sizeImage{16, 16};
    int m_nGap = 16;
    int m_nWidestLabel = 0;
    int m_nWidestKey = 0;
    std::vector<std::unique_ptr<ItemData>> m_items;
    CFont m_font;
};
