#pragma once
// CPbVw: the pitch-bend palette's one view, a form on dialog 1501. It owns
// the curve, its placement and the work on the host's song, binds the four
// value controls to their sliders, edit boxes and spins, fills the curve
// library's two lists, and shows the curve area (CPbCurve on item 1504).

#include <memory>

#include "bend/apply/CurveApplier.h"
#include "bend/apply/SelectionFollower.h"
#include "bend/curve/CurveLibrary.h"
#include "bend/list/CPosList1.h"
#include "bend/model/CurveArea.h"
#include "bend/model/CurveModel.h"
#include "bend/window/CPbCurve.h"
#include "platform/afx/controls/CButton.h"
#include "platform/afx/controls/CEdit.h"
#include "platform/afx/controls/CListBox.h"
#include "platform/afx/controls/CSliderCtrl.h"
#include "platform/afx/controls/CSpinButtonCtrl.h"
#include "platform/afx/views/CFormView.h"

class CCmdUI;

namespace slurline {

class CStrumlineDoc;
struct ValueBinding;

// The view posts this to itself to work its notification queue off.
constexpr UINT WM_PB_PROCESS_QUEUE = 0x0400 + 80;
// The monitor's timer, every 500 ms while an audition plays.
constexpr UINT_PTR kMonitorTimer = 1;
constexpr UINT kMonitorPeriod = 500;
// The profile section and its keys.
inline constexpr const char* kProfileSection = "Slurline Setup";

class CPbVw : public CFormView {
    DECLARE_DYNCREATE(CPbVw)

public:
    CPbVw();
    ~CPbVw() override;

    // The Change Focus command: the next list, slider or value edit after
    // the focus, in the children's order; the category list after the last
    // one or from the Insert button.
    void SetNextFocus();
    // Stops an audition (the page calls it when it is deactivated).
    void StopMonitor();
    BOOL IsMonitoring() const { return m_applier && m_applier->IsMonitoring(); }

    // What the view shows, for the page and for those who look at it.
    const CurveModel& Model() const { return m_model; }
    const CPosList1& CurveList() const { return m_curveList; }
    const CurveApplier* Applier() const { return m_applier.get(); }
    CPbCurve& CurveWindow() { return m_curve; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnInitialUpdate() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;

    DECLARE_MESSAGE_MAP()
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnPaint();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnProcessQueue(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRateReset(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnFolderChange();
    afx_msg void OnFileChange();
    afx_msg void OnConnect();
    afx_msg void OnReset();
    afx_msg void OnMonitor();
    afx_msg void OnInsert();
    afx_msg void OnZoomOut();
    afx_msg void OnZoomIn();
    afx_msg void OnUpdateZoomOut(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomIn(CCmdUI* pCmdUI);
    afx_msg void OnToggleConnect();
    afx_msg void OnToggleAdd();
    afx_msg void OnRateChange();
    afx_msg void OnEditKillFocus(UINT nID);
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);

private:
    using Binding = ValueBinding;
    const Binding* bindingOfEdit(int id) const;
    const Binding* bindingOfSlider(HWND slider) const;
    ValueControl& controlOf(const Binding& binding);
    void commitEdit(const Binding& binding);
    void showValue(const Binding& binding);
    void applyValue(const Binding& binding, int value);
    bool isInEffect(const Binding& binding, int value) const;
    BOOL scrollSlider(UINT code, UINT position, CScrollBar* scrollBar);

    void layoutControls();
    void fillFolderList();
    void fillFileList();
    void loadCurve();
    void takeNote();
    void showDisplaySlider();
    void applyConnectRule();
    void showMessage(int id);
    void followTimer();
    void readProfile();
    void writeProfile();

    // Dialog items, in the order they are bound.
    CListBox m_folders;
    CSpinButtonCtrl m_verticalOffsetSpin;
    CSpinButtonCtrl m_verticalRateSpin;
    CButton m_connect;
    CButton m_add;
    CSliderCtrl m_verticalOffsetSlider;
    CSliderCtrl m_verticalRateSlider;
    CEdit m_verticalOffsetEdit;
    CEdit m_verticalRateEdit;
    CEdit m_offsetEdit;
    CSliderCtrl m_offsetSlider;
    CSliderCtrl m_rateSlider;
    CSliderCtrl m_displaySlider;
    CListBox m_files;
    CEdit m_rateEdit;

    CPosList1 m_curveList;
    CurveModel m_model{m_curveList};
    std::unique_ptr<CurveApplier> m_applier;
    std::unique_ptr<SelectionFollower> m_follower;
    std::unique_ptr<CurveLibrary> m_library;
    std::unique_ptr<CurveArea> m_area;
    CPbCurve m_curve;
    UINT_PTR m_nTimer = 0;
};

} // namespace slurline
