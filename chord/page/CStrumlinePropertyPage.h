#pragma once
// The chord palette's property page: the shared page around the chord
// plug-in's document, with its menu bar in the rebar's band 0.

#include "chord/doc/CStrumlineDoc.h"
#include "core/page/CPlugPropPage.h"

namespace strumline {

// The size the page asks for before it has a window.
inline constexpr SIZE kPageSize{440, 430};

class CStrumlinePropertyPage : public CPlugPropPage {
    DECLARE_DYNCREATE(CStrumlinePropertyPage)

public:
    CStrumlinePropertyPage();

    // The class of the view the page shows: the one place to change it.
    static const CRuntimeClass* GetViewClass();

    HRESULT OnSetObjects(ULONG count, IUnknown** objects) override;
    HRESULT OnGetPageInfo(PROPPAGEINFO* info) override;
    BOOL CreatePage(HWND hWndParent, const RECT* rect) override;
    BOOL OnPageHelp() override;
    BOOL DestroyPage() override;
    CStrumlineDoc* GetPageDocument() override { return m_pDocument; }

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);

    CStrumlineDoc* m_pDocument = nullptr;
};

} // namespace strumline
