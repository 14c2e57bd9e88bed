/*
 * Connects the setup dialog's controls to its own copy of the dialog model. Choosing a variation
 * goes to the model, and all rows are then redrawn from it. Typed tuning text stays in its edit
 * until a spin step or OK hands it to the model. OK reads the channel spins and the tuning texts
 * and stores the model's answer as the result, which stays empty when the dialog is cancelled.
 */
#include "chord/window/CSetupDlg.h"

#include "chord/StrumlineIds.h"
#include "chord/resources/ChordWindowResources.h"
#include "platform/win32/Windows.h"

namespace strumline {
namespace {

// Edits and spins alternate in the id range: string 2 has its channel edit at first + 4 and the
// spin at first + 5.
UINT ChannelEdit(int string) { return IDC_FIRST_CHANNEL_EDIT + 2 * static_cast<UINT>(string); }
UINT TuningEdit(int string) { return IDC_FIRST_TUNING_EDIT + 2 * static_cast<UINT>(string); }

} // namespace

IMPLEMENT_DYNAMIC(CSetupDlg, CDialog)

BEGIN_MESSAGE_MAP(CSetupDlg, CDialog)
ON_CBN_SELCHANGE(IDC_TUNING_VARIATION, OnVariationChanged)
ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_FIRST_TUNING_EDIT + 1, IDC_FIRST_TUNING_EDIT + 2 * kStringCount - 1, OnTuningDelta)
END_MESSAGE_MAP()

CSetupDlg::CSetupDlg(const SetupDialogModel& model, CWnd* pParentWnd)
    : CDialog(IDD_SETUP, pParentWnd), m_model(model) {}

BOOL CSetupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_variations.SubclassDlgItem(IDC_TUNING_VARIATION, this);
    // The list index is used as the variation number, so the entries must stay in the order they
    // are added.
    for (const char* name : TuningVariationNames())
        m_variations.AddString(name);
    for (int s = 0; s < kStringCount; ++s) {
        m_channelSpins[static_cast<size_t>(s)].SubclassDlgItem(ChannelEdit(s) + 1, this);
        m_tuningSpins[static_cast<size_t>(s)].SubclassDlgItem(TuningEdit(s) + 1, this);
        // The range has to be set before SetPos below, because a spin control limits positions to
        // its range.
        m_channelSpins[static_cast<size_t>(s)].SetRange(SetupDialogModel::kMinChannel, SetupDialogModel::kMaxChannel);
        m_tuningSpins[static_cast<size_t>(s)].SetRange(0, SetupDialogModel::kMaxNote);
    }
    m_model.Initialize();
    for (int s = 0; s < kStringCount; ++s)
        m_channelSpins[static_cast<size_t>(s)].SetPos(m_model.Channel(s));
    // Selecting from code sends no change notification, so the rows are shown explicitly.
    m_variations.SetCurSel(m_model.Variation());
    ShowRows();
    return TRUE;
}

void CSetupDlg::ShowRows() {
    for (int s = 0; s < kStringCount; ++s)
        ShowRow(s);
}

void CSetupDlg::ShowRow(int string) {
    const SetupDialogModel::Row& row = m_model.RowAt(string);
    SetDlgItemText(static_cast<int>(TuningEdit(string)), row.tuningText.c_str());
    GetDlgItem(static_cast<int>(ChannelEdit(string)))->EnableWindow(row.channelEnabled);
    m_channelSpins[static_cast<size_t>(string)].EnableWindow(row.channelEnabled);
    CWnd* tuning = GetDlgItem(static_cast<int>(TuningEdit(string)));
    tuning->EnableWindow(row.tuningEditEnabled);
    tuning->SendMessage(EM_SETREADONLY, row.tuningEditReadOnly ? TRUE : FALSE, 0);
    m_tuningSpins[static_cast<size_t>(string)].EnableWindow(row.tuningSpinEnabled);
}

void CSetupDlg::OnVariationChanged() {
    const int selected = m_variations.GetCurSel();
    if (selected < 0)
        return;
    m_model.SelectVariation(selected);
    ShowRows();
}

void CSetupDlg::TakeTuningTexts() {
    for (int s = 0; s < kStringCount; ++s) {
        CString text;
        GetDlgItemText(static_cast<int>(TuningEdit(s)), text);
        m_model.SetTuningText(s, std::string(static_cast<LPCSTR>(text)));
    }
}

void CSetupDlg::OnTuningDelta(UINT id, NMHDR* pNMHDR, LRESULT* pResult) {
    // Undoes the id layout: first + 7 gives 6 / 2 = string 3.
    const int string = static_cast<int>(id - IDC_FIRST_TUNING_EDIT - 1) / 2;
    const auto* change = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
    CString text;
    GetDlgItemText(static_cast<int>(TuningEdit(string)), text);
    // The typed text goes in first so the step starts from what the user sees.
    m_model.SetTuningText(string, std::string(static_cast<LPCSTR>(text)));
    m_model.StepTuning(string, change->iDelta);
    SetDlgItemText(static_cast<int>(TuningEdit(string)), m_model.RowAt(string).tuningText.c_str());
    *pResult = 0;
}

void CSetupDlg::OnOK() {
    std::array<SetupDialogModel::SpinReading, kStringCount> spins{};
    for (int s = 0; s < kStringCount; ++s) {
        BOOL error = FALSE;
        spins[static_cast<size_t>(s)].position = m_channelSpins[static_cast<size_t>(s)].GetPos32(&error);
        spins[static_cast<size_t>(s)].error = error != FALSE;
    }
    // Must come before Ok, as edits typed since the last step are not in the model yet.
    TakeTuningTexts();
    m_result = m_model.Ok(spins);
    EndDialog(IDOK);
}

} // namespace strumline
