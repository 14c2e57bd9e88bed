#pragma once
// CVgtVw: the chord view, the form (template 4000) that fills the chord
// page. It shows the root, type and position buttons, the chord label, the
// fretboard control and the input buttons; it owns the chord window's
// logic (ChordViewModel with the fretboard model, ChordInput) and is that
// logic's site, reaching the frame through ChordViewFrame.

#include <array>
#include <memory>

#include "chord/profile/AppChordProfile.h"
#include "chord/view/ChordInput.h"
#include "chord/view/ChordViewModel.h"
#include "chord/window/CInputButton.h"
#include "chord/window/CVgtFlet.h"
#include "chord/window/ChordViewFrame.h"
#include "platform/afx/controls/CStatic.h"
#include "platform/afx/views/CFormView.h"

namespace strumline {

// Messages the view posts to itself or the document posts to it.
inline constexpr UINT WM_CHORD_WORK_OFF_QUEUE = WM_USER + 0x50;
inline constexpr UINT WM_CHORD_SONG_POSITION = WM_USER + 0x64; // lParam: ticks

class CVgtVw : public CFormView, public ChordViewSite {
    DECLARE_DYNCREATE(CVgtVw)

public:
    CVgtVw();
    ~CVgtVw() override;

    // ---- for the frame ---------------------------------------------------------------
    // Recording started: show the chord in force at the song position.
    void ShowChordAtSongPosition();
    // Null until the initial update found the view's document.
    ChordViewModel* Model() { return m_model.get(); }
    ChordInput* Input() { return m_input.get(); }
    CVgtFlet& Fretboard() { return m_fretboard; }

    // ---- for the input buttons ---------------------------------------------------------
    void PressInput(int input, int nameMode);
    void ReleaseInput(int input);

    // ---- ChordViewSite -------------------------------------------------------------------
    bool HasFrame() const override;
    DWORD SelectedTrack() const override;
    DWORD SelectedBlock() const override;
    NotePalettePort& NotePalette() override;
    BOOL IsRecording() override;
    void UpdateTrackAndBlockLists(const SEQNOTIFY& notify) override;
    void ChordChanged() override;
    void RedrawFretboard() override;
    void PostWorkOffQueue() override;

    // ---- the class library's view --------------------------------------------------------
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnDraw(CDC* pDC) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
    afx_msg void OnRootClicked(UINT id);
    afx_msg void OnTypeClicked(UINT id);
    afx_msg void OnPositionClicked(UINT id);
    afx_msg void OnPositionCommand(UINT id);
    afx_msg void OnFocusCommand(UINT id);
    afx_msg void OnStepCommand(UINT id);
    afx_msg void OnInputCommand(UINT id);
    afx_msg void OnKeyMonitor();
    afx_msg void OnOpenUserChords();
    afx_msg void OnSaveUserChords();
    afx_msg void OnChannelSetup();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg LRESULT OnWorkOffQueue(WPARAM, LPARAM);
    afx_msg LRESULT OnSongPosition(WPARAM, LPARAM lParam);

private:
    ChordViewFrame* Frame() const;
    void Layout();
    void CheckChordButtons();
    void DrawLabel(const DRAWITEMSTRUCT& item);
    UINT FocusedControlId() const;

    AppChordProfile m_profile;
    std::unique_ptr<ChordViewModel> m_model;
    std::unique_ptr<ChordInput> m_input;
    CVgtFlet m_fretboard;
    CStatic m_label;
    std::array<CInputButton, 9> m_inputButtons;

    // The palette a frame without one reads: the palette's own values.
    class OwnPalette : public NotePalettePort {
    public:
        void ReadValues(NOTEPALETTE* values) override { *values = m_values; }
        void WriteValues(const NOTEPALETTE& values) override { m_values = values; }
        void SelectDynamic(BYTE dynamic) override { m_values.dynamic = dynamic; }

    private:
        NOTEPALETTE m_values = kDefaultNotePalette;
    } m_ownPalette;
};

} // namespace strumline
