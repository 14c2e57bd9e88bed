#pragma once
// The chord palette's property page, the chord frame: the shared page with,
// in its rebar, the menu bar, the track and block lists and toolbar 4013,
// the chord view below and the dockable note-palette bar. It decides where
// entered notes go (the selected track and block), keeps the two lists in
// step with the song, keeps the recording flag and the palette's floating
// place, and hands the chord view what it asks of its frame.

#include <optional>

#include "chord/doc/CStrumlineDoc.h"
#include "chord/notebar/CNotePaletteBar.h"
#include "chord/view/ChordRecorder.h"
#include "chord/window/ChordViewFrame.h"
#include "core/page/CPlugPropPage.h"
#include "framework/frame/CTipToolBar.h"
#include "platform/afx/gdi/CGdiObject.h"

namespace strumline {

// The size the page asks for before it has a window.
inline constexpr SIZE kPageSize{440, 430};
// The track and block lists' size (the drop-down's height included).
inline constexpr SIZE kListSize{160, 400};

class CStrumlinePropertyPage : public CPlugPropPage, public ChordViewFrame {
    DECLARE_DYNCREATE(CStrumlinePropertyPage)

public:
    CStrumlinePropertyPage();
    ~CStrumlinePropertyPage() override;

    // The class of the view the page shows: the one place to change it.
    static const CRuntimeClass* GetViewClass();

    HRESULT OnSetObjects(ULONG count, IUnknown** objects) override;
    HRESULT OnGetPageInfo(PROPPAGEINFO* info) override;
    BOOL CreatePage(HWND hWndParent, const RECT* rect) override;
    BOOL OnPageHelp() override;
    // Saves the note palette's values first.
    BOOL DestroyPage() override;
    CStrumlineDoc* GetPageDocument() override { return m_pDocument; }

    // ---- ChordViewFrame ----
    DWORD SelectedTrack() const override;
    DWORD SelectedBlock() const override;
    NotePalettePort& NotePalette() override { return m_wndNotePalette; }
    BOOL IsRecording() override;
    void UpdateTrackAndBlockLists(const SEQNOTIFY& notify) override;
    void ChordViewStarted() override;

    // The base's floating and docking; then, while a view is active, the
    // note palette's floating state and place go into the profile.
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP) override;
    void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr) override;
    void ReDockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr) override;
    using CTbBarFrm::DockControlBar;

    // ---- the lists ----
    // Both lists afresh; selects the track (0: the first entry).
    void FillTrackList(DWORD selectTrack);
    // The selected track's blocks; with a track and block given, only when
    // that track is the selected one, selecting the block (else the first).
    void FillBlockList(DWORD track, DWORD selectBlock);

    CComboBox& GetTrackList() { return m_wndTrackList; }
    CTipToolBar& GetToolBar() { return m_wndToolBar; }
    CNotePaletteBar& GetNotePaletteBar() { return m_wndNotePalette; }

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnNotePalette();
    afx_msg void OnUpdateNotePalette(CCmdUI* pCmdUI);
    afx_msg void OnRecordChord();
    afx_msg void OnNotePaletteCommand(UINT nID);
    afx_msg void OnNextTrack();
    afx_msg void OnNextBlock();
    afx_msg void OnTrackListSelChange();

private:
    BOOL CreateFrameBars();
    void SaveFloatingState(CControlBar* pBar, BOOL floating);
    int TrackIndex(DWORD track);
    int BlockIndex(DWORD track, DWORD block);
    void TrackRemoved(DWORD track);
    void BlockRemoved(DWORD track, DWORD block);
    void BlockAdded(DWORD track, DWORD block);
    void TrackRenamed(DWORD track);

    CStrumlineDoc* m_pDocument = nullptr;
    CFont m_listFont;
    CComboBox m_wndTrackList;
    CTipToolBar m_wndToolBar;
    CNotePaletteBar m_wndNotePalette;
    std::optional<ChordRecorder> m_recorder;
};

} // namespace strumline
