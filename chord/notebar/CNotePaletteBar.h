#pragma once
// The note-palette bar: a CTbToolBar that holds the host's note-palette
// component. Creating its window creates the component named by the first
// subkey of HKEY_LOCAL_MACHINE "Software\Meridian\LYRA\NotePalette" and
// attaches it; without one the bar, and with it the chord frame, cannot be
// created. The chord window reads and writes the palette's values through
// it (NotePalettePort), and the frame keeps them in the profile with it.

#include <optional>

#include "chord/palette/NotePaletteValues.h"
#include "chord/profile/ChordProfile.h"
#include "core/host/NotePaletteInterfaces.h"
#include "framework/frame/CTbBarFrm.h"
#include "framework/frame/CTbToolBar.h"

namespace strumline {

class CNotePaletteBar : public CTbToolBar, public NotePalettePort {
public:
    // The bar's id and the styles it is made with.
    static constexpr UINT kBarId = 0xE800;

    CNotePaletteBar();
    ~CNotePaletteBar() override;

    // Makes the bar's window in pOwner (the frame that docks it), which
    // creates and attaches the component. FALSE when either fails; the
    // window is gone again then.
    BOOL Create(CTbBarFrm* pOwner, UINT nID = kBarId);

    // The component's interfaces; null when missing.
    INotePaletteObject* PaletteObject() const { return m_pObject; }
    INotePalette* Palette() const { return m_pPalette; }

    // NotePalettePort: without the component, reads leave the record as
    // the caller set it and the rest does nothing.
    void ReadValues(NOTEPALETTE* values) override;
    void WriteValues(const NOTEPALETTE& values) override;
    void SelectDynamic(BYTE dynamic) override;

    // When the view starts: the profile's values into the component, then a
    // stored floating place restored (clamped into the work area) by the
    // owner frame's FloatControlBar.
    void LoadValues(const ChordProfile& profile);
    // When the page closes: the component's values into the profile.
    void SaveValues(ChordProfile& profile);
    // Whether a floating palette follows the page's activation (the
    // component's answer; 1 when it does not say).
    BOOL FollowsActivation();
    // References the component holds on the bar's site (none once it is
    // detached).
    ULONG SiteReferences() const { return m_site.References(); }

    void OnBarFloat() override;
    void OnBarDock() override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    // While one of the component's fields has the focus its keys are the
    // field's: they go to it here, before the page's shortcut keys would
    // make digits and arrows into chord commands.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);

private:
    // What the component calls back: INotePaletteSite and INotePaletteSite2,
    // counted by the bar, which outlives every reference it hands out.
    class Site final : public INotePaletteSite, public INotePaletteSite2 {
    public:
        explicit Site(CNotePaletteBar& bar) : m_bar(bar) {}
        STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
        STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
        STDMETHOD_(ULONG, Release)() override { return --m_refs; }
        STDMETHOD(DockBar)() override;
        STDMETHOD(Reserved4)() override { return E_FAIL; }
        STDMETHOD(Reserved3)() override { return E_FAIL; }
        ULONG References() const { return m_refs; }

    private:
        CNotePaletteBar& m_bar;
        ULONG m_refs = 0;
    };

    BOOL CreatePalette();
    void ReleasePalette();
    void FocusFrame();

    Site m_site;
    INotePaletteObject* m_pObject = nullptr;
    INotePalette* m_pPalette = nullptr;
    CTbBarFrm* m_pOwnerFrame = nullptr;
};

} // namespace strumline
