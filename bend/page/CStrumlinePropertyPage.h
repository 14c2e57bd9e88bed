#pragma once
// The pitch-bend palette's property page: the shared page around the pitch-bend
// plug-in's document, with its menu bar in the rebar's band 0, its own font,
// the curve view (CPbVw) as its view, undo and redo held back while an
// audition plays, and the audition stopped when the host's window goes
// inactive.

#include "bend/doc/CStrumlineDoc.h"
#include "core/page/CPlugPropPage.h"
#include "platform/afx/gdi/CGdiObject.h"

namespace slurline {

class CPbVw;

// The size the page asks for before it has a window.
inline constexpr SIZE kPageSize{600, 400};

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

    // The page font, also what WM_GETFONT answers: 8 points, "ＭＳ Ｐゴシック"
    // (Shift-JIS) when the user's language is Japanese, else "Arial".
    CFont& GetPageFont() { return m_font; }

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
    afx_msg void OnChangeFocus();
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    // The idle pass reaches the view too, whose zoom buttons follow it.
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    CStrumlineDoc* m_pDocument = nullptr;
    CFont m_font;

private:
    // The curve view when it is the active view, else null.
    CPbVw* ActiveCurveView();
    BOOL IsMonitoring();
    BOOL CreatePageFont();
};

} // namespace slurline
