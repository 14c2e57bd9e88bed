#pragma once
// The channel and tuning setup dialog (template 24001): per string a MIDI
// channel (number-only edit with a spin that sets it) and the open note
// (an edit with a spin of its own), and the "Tuning Variation" list. It
// shows what SetupDialogModel says and hands it what the user types and
// steps; OK leaves the result for the chord view to take.

#include <array>
#include <optional>

#include "chord/setup/SetupDialogModel.h"
#include "platform/afx/controls/CComboBox.h"
#include "platform/afx/controls/CSpinButtonCtrl.h"
#include "platform/afx/dialog/CDialog.h"

namespace strumline {

class CSetupDlg : public CDialog {
    DECLARE_DYNAMIC(CSetupDlg)

public:
    CSetupDlg(const SetupDialogModel& model, CWnd* pParentWnd = nullptr);

    // What OK gave; none after Cancel.
    const std::optional<SetupDialogModel::Result>& GetResult() const { return m_result; }

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;

    DECLARE_MESSAGE_MAP()
    afx_msg void OnVariationChanged();
    afx_msg void OnTuningDelta(UINT id, NMHDR* pNMHDR, LRESULT* pResult);

private:
    void ShowRows();
    void ShowRow(int string);
    void TakeTuningTexts();

    SetupDialogModel m_model;
    std::optional<SetupDialogModel::Result> m_result;
    CComboBox m_variations;
    std::array<CSpinButtonCtrl, kStringCount> m_channelSpins;
    std::array<CSpinButtonCtrl, kStringCount> m_tuningSpins;
};

} // namespace strumline
