/*
 * Turns button clicks, commands and key events of the form into calls on the chord model and the
 * input object, and paints the chord label. Both objects are made in OnInitialUpdate once the
 * document is known, so the handlers test them for null. Control flows back through the site
 * methods: ChordChanged re-checks the buttons and redraws label and fretboard, while
 * PostWorkOffQueue returns to the model later by way of the message queue. Questions about track,
 * block, palette and recording go on to the frame, with fallback answers when it is not a
 * ChordViewFrame.
 */
#include "chord/window/CVgtVw.h"

#include <cstring>

#include "chord/StrumlineIds.h"
#include "chord/resources/ChordWindowResources.h"
#include "chord/view/ChordFocus.h"
#include "chord/window/CSetupDlg.h"
#include "chord/window/UserChordDialogs.h"
#include "core/doc/COMPSDoc.h"
#include "platform/afx/AfxModuleState.h"
#include "platform/afx/dialog/DDX.h"
#include "platform/afx/frame/CFrameWnd.h"
#include "platform/afx/gdi/CPaintDC.h"
#include "platform/afx/gdi/ScopedSelection.h"
#include "platform/win32/Windows.h"

namespace strumline {
namespace {

// The message map and CheckRadioButton take ranges that include both ends, hence the minus one: a
// group of 12 would end at its first id plus 11.
constexpr UINT kLastRoot = IDC_FIRST_ROOT + kRootCount - 1;
constexpr UINT kLastType = IDC_FIRST_TYPE + kTypeCount - 1;
constexpr UINT kLastPosition = IDC_FIRST_POSITION + kPositionCount - 1;

constexpr COLORREF kLabelText = RGB(255, 255, 0);
constexpr COLORREF kLabelBack = RGB(0, 0, 0);
constexpr int kLabelPoints = 18;

} // namespace

IMPLEMENT_DYNCREATE(CVgtVw, CFormView)

BEGIN_MESSAGE_MAP(CVgtVw, CFormView)
ON_CONTROL_RANGE(BN_CLICKED, IDC_FIRST_ROOT, kLastRoot, OnRootClicked)
ON_CONTROL_RANGE(BN_CLICKED, IDC_FIRST_TYPE, kLastType, OnTypeClicked)
ON_CONTROL_RANGE(BN_CLICKED, IDC_FIRST_POSITION, kLastPosition, OnPositionClicked)
ON_COMMAND_RANGE(ID_FIRST_POSITION, ID_LAST_POSITION, OnPositionCommand)
ON_COMMAND_RANGE(ID_FOCUS_ROOT, ID_FOCUS_POSITION, OnFocusCommand)
ON_COMMAND_RANGE(ID_FOCUS_NEXT, ID_FOCUS_NEXT, OnFocusCommand)
ON_COMMAND_RANGE(ID_STEP_DOWN, ID_STEP_UP, OnStepCommand)
ON_COMMAND_RANGE(ID_FIRST_INPUT, ID_NAME_ONLY_SHARP, OnInputCommand)
ON_COMMAND_RANGE(ID_STEP_FORWARD, ID_STEP_BACK, OnInputCommand)
ON_COMMAND(ID_KEY_MONITOR, OnKeyMonitor)
ON_COMMAND(ID_OPEN_USER_CHORDS, OnOpenUserChords)
ON_COMMAND(ID_SAVE_USER_CHORDS, OnSaveUserChords)
ON_COMMAND(ID_CHANNEL_SETUP, OnChannelSetup)
ON_WM_DRAWITEM()
ON_WM_KEYUP()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_MESSAGE(WM_CHORD_WORK_OFF_QUEUE, OnWorkOffQueue)
ON_MESSAGE(WM_CHORD_SONG_POSITION, OnSongPosition)
END_MESSAGE_MAP()

CVgtVw::CVgtVw() : CFormView(IDD_CHORD_VIEW), m_profile(AfxGetApp()) {}

CVgtVw::~CVgtVw() = default;

BOOL CVgtVw::PreCreateWindow(CREATESTRUCT& cs) { return CFormView::PreCreateWindow(cs); }

// WM_PAINT does not lead here, because OnPaint replaces the base handler that would call it.
void CVgtVw::OnDraw(CDC*) {}

void CVgtVw::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    // The nine input buttons must have consecutive ids, IDC_FIRST_INPUT + 0 to + 8, since the
    // array index alone picks the control.
    for (UINT k = 0; k < m_inputButtons.size(); ++k)
        DDX_Control(pDX, static_cast<int>(IDC_FIRST_INPUT + k), m_inputButtons[k]);
    DDX_Control(pDX, IDC_CHORD_LABEL, m_label);
}

// ---- start and end ------------------------------------------------------------------

void CVgtVw::Layout() {
    // Every child in the template's order takes its rectangle.
    const std::span<const ChordViewPlace> layout = ChordViewLayout();
    // Pairing goes by order alone and no id is compared, so a control inserted in the template
    // shifts the rectangle of those after it. The loop ends with the shorter of the two lists, and
    // FALSE leaves the repaint to the Invalidate in OnInitialUpdate.
    size_t next = 0;
    for (CWnd* child = GetTopWindow(); child && next < layout.size(); child = child->GetNextWindow()) {
        const RECT& r = layout[next++].rect;
        child->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    }
}

void CVgtVw::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    SetScaleToFitSize(kChordViewSize);
    Layout();
    // The window test keeps a repeated initial update from subclassing the button a second time.
    if (!m_fretboard.m_hWnd && m_fretboard.SubclassDlgItem(IDC_FRETBOARD, this))
        m_fretboard.LoadPictures();

    auto* doc = dynamic_cast<COMPSDoc*>(GetDocument());
    // Built once, in an order that matters: the input object is given the model, so the model
    // comes first, and the fretboard gets its board before Start so that a redraw during Start has
    // something to draw. The frame is told last, when the profile values have been read.
    if (doc && !m_model) {
        m_model = std::make_unique<ChordViewModel>(*doc, *this, m_profile);
        m_input = std::make_unique<ChordInput>(*doc, *m_model, *this);
        m_fretboard.SetBoard(&m_model->Board());
        m_model->Start();
        if (ChordViewFrame* frame = Frame())
            frame->ChordViewStarted();
    }
    for (UINT k = 0; k < m_inputButtons.size(); ++k)
        m_inputButtons[k].SetInput(this, static_cast<int>(k));
    Invalidate(FALSE);
    UpdateWindow();
}

void CVgtVw::OnDestroy() {
    // The monitor is stopped and the profile saved before the base handler runs, while the window
    // is still there for calls the two objects make back to it.
    if (m_input)
        m_input->StopMonitor();
    if (m_model)
        m_model->SaveProfile();
    CFormView::OnDestroy();
}

// The CPaintDC must be constructed even though nothing is drawn with it: it validates the update
// region, and without that Windows would keep sending WM_PAINT.
void CVgtVw::OnPaint() {
    // The controls paint themselves; the form has nothing of its own to
    // draw, only its background to erase.
    CPaintDC dc(this);
}

// ---- the frame ----------------------------------------------------------------------

ChordViewFrame* CVgtVw::Frame() const { return dynamic_cast<ChordViewFrame*>(GetParentFrame()); }

// Any parent frame counts here, even one that is not a ChordViewFrame, so true can go together
// with a selected track of 0.
bool CVgtVw::HasFrame() const { return GetParentFrame() != nullptr; }

DWORD CVgtVw::SelectedTrack() const {
    const ChordViewFrame* frame = Frame();
    return frame ? frame->SelectedTrack() : 0;
}

DWORD CVgtVw::SelectedBlock() const {
    const ChordViewFrame* frame = Frame();
    return frame ? frame->SelectedBlock() : 0;
}

// The view's own palette stands in when the frame offers none, so the caller gets a usable
// reference either way, and values written to it last as long as the view.
NotePalettePort& CVgtVw::NotePalette() {
    ChordViewFrame* frame = Frame();
    return frame ? frame->NotePalette() : m_ownPalette;
}

BOOL CVgtVw::IsRecording() {
    ChordViewFrame* frame = Frame();
    return frame ? frame->IsRecording() : FALSE;
}

void CVgtVw::UpdateTrackAndBlockLists(const SEQNOTIFY& notify) {
    if (ChordViewFrame* frame = Frame())
        frame->UpdateTrackAndBlockLists(notify);
}

// ---- what the logic asks of the window -----------------------------------------------------

void CVgtVw::CheckChordButtons() {
    if (!m_model || !m_hWnd)
        return;
    // CheckRadioButton clears the rest of the range and sends no BN_CLICKED, so showing the
    // model's state does not come back as a new selection.
    CheckRadioButton(IDC_FIRST_ROOT, kLastRoot, static_cast<int>(IDC_FIRST_ROOT + m_model->Root()));
    CheckRadioButton(IDC_FIRST_TYPE, kLastType, static_cast<int>(IDC_FIRST_TYPE + m_model->Type()));
    CheckRadioButton(IDC_FIRST_POSITION, kLastPosition, static_cast<int>(IDC_FIRST_POSITION + m_model->Position()));
}

// The label is only invalidated and waits for its next paint, whereas the fretboard is drawn at
// once.
void CVgtVw::ChordChanged() {
    CheckChordButtons();
    if (m_label.m_hWnd)
        m_label.Invalidate(FALSE);
    RedrawFretboard();
}

void CVgtVw::RedrawFretboard() {
    if (m_fretboard.m_hWnd)
        m_fretboard.Redraw();
}

// Posting instead of calling lets the current caller finish first; the work is done when the
// message loop delivers the message to OnWorkOffQueue.
void CVgtVw::PostWorkOffQueue() {
    if (m_hWnd)
        PostMessage(WM_CHORD_WORK_OFF_QUEUE);
}

void CVgtVw::ShowChordAtSongPosition() {
    LONG position = 0;
    auto* doc = dynamic_cast<COMPSDoc*>(GetDocument());
    if (m_model && doc && doc->GetSongPosition(&position))
        m_model->FollowFromHead(position);
}

// ---- the chord buttons ----------------------------------------------------------------------

void CVgtVw::OnRootClicked(UINT id) {
    // A notification from a button that did not end up checked is ignored. The index is the
    // distance from the first id, so IDC_FIRST_ROOT + 2 selects root 2.
    if (m_model && IsDlgButtonChecked(static_cast<int>(id)))
        m_model->SelectRoot(static_cast<BYTE>(id - IDC_FIRST_ROOT));
}

void CVgtVw::OnTypeClicked(UINT id) {
    if (m_model && IsDlgButtonChecked(static_cast<int>(id)))
        m_model->SelectType(static_cast<BYTE>(id - IDC_FIRST_TYPE));
}

void CVgtVw::OnPositionClicked(UINT id) {
    if (m_model && IsDlgButtonChecked(static_cast<int>(id)))
        m_model->SelectPosition(static_cast<BYTE>(id - IDC_FIRST_POSITION));
}

void CVgtVw::OnPositionCommand(UINT id) {
    const std::optional<BYTE> position = PositionOfCommand(id);
    if (!m_model || !position)
        return;
    // A command, unlike a click, does not move the radio check by itself, so it is set here.
    CheckRadioButton(IDC_FIRST_POSITION, kLastPosition, static_cast<int>(IDC_FIRST_POSITION + *position));
    m_model->SelectPosition(*position);
}

UINT CVgtVw::FocusedControlId() const {
    CWnd* focus = GetFocus();
    // Focus in another window, or none at all, is reported as 0.
    if (!focus || !IsChild(focus))
        return 0;
    return static_cast<UINT>(focus->GetDlgCtrlID());
}

void CVgtVw::OnFocusCommand(UINT id) {
    if (!m_model)
        return;
    const std::optional<UINT> target =
        FocusTargetOf(id, FocusedControlId(), m_model->Root(), m_model->Type(), m_model->Position());
    // Without a target, or with no control of that id, the focus stays where it is.
    if (CWnd* button = target ? GetDlgItem(static_cast<int>(*target)) : nullptr)
        button->SetFocus();
}

void CVgtVw::OnStepCommand(UINT id) {
    if (!m_model)
        return;
    const std::optional<GroupStep> step =
        StepOf(id, FocusedControlId(), m_model->Root(), m_model->Type(), m_model->Position());
    if (!step)
        return;
    CWnd* button = GetDlgItem(static_cast<int>(step->buttonId));
    if (!button)
        return;
    // The tests above come before any change, so a step that leads nowhere leaves check, focus and
    // model alone. In each group the check moves first, so the button is already the checked one
    // when it takes the focus and the model reacts.
    switch (step->group) {
    case ButtonGroup::Root:
        CheckRadioButton(IDC_FIRST_ROOT, kLastRoot, static_cast<int>(step->buttonId));
        button->SetFocus();
        m_model->SelectRoot(step->index);
        break;
    case ButtonGroup::Type:
        CheckRadioButton(IDC_FIRST_TYPE, kLastType, static_cast<int>(step->buttonId));
        button->SetFocus();
        m_model->SelectType(step->index);
        break;
    case ButtonGroup::Position:
        CheckRadioButton(IDC_FIRST_POSITION, kLastPosition, static_cast<int>(step->buttonId));
        button->SetFocus();
        m_model->SelectPosition(step->index);
        break;
    }
}

// ---- input and monitor --------------------------------------------------------------------

void CVgtVw::PressInput(int input, int nameMode) {
    // The buttons are connected to the view even if no document was found, so a press can arrive
    // with no input object.
    if (m_input)
        m_input->Press(input, nameMode);
}

void CVgtVw::ReleaseInput(int input) {
    if (m_input)
        m_input->Release(input);
}

void CVgtVw::OnInputCommand(UINT id) {
    if (m_input)
        m_input->OnCommand(id);
}

void CVgtVw::OnKeyMonitor() {
    // The Monitor button shares its id with the key monitor's command; its
    // own click was a press and a release that sounded the chord already,
    // and taking it as the command would leave the chord sounding.
    const MSG* message = AfxGetCurrentMessage();
    // In a WM_COMMAND, lParam is the control's window handle for a notification and zero for a
    // menu or accelerator, which tells the button from the command.
    if (message && message->message == WM_COMMAND && message->lParam != 0)
        return;
    if (m_input)
        m_input->OnCommand(ID_KEY_MONITOR);
}

BOOL CVgtVw::PreTranslateMessage(MSG* pMsg) {
    // This test has to precede the key range below, which also covers both key-up messages and
    // would return first. WM_SYSKEYUP is included because a key released while Alt is down arrives
    // as that message.
    if ((pMsg->message == WM_KEYUP || pMsg->message == WM_SYSKEYUP) && m_input && m_input->OnKeyRelease())
        return TRUE;
    // Every key is the frame's to translate: Tab and the arrows are the
    // palette's own commands and the form has no mnemonics, so the dialog
    // manager, which would take them before the frame's keys, gets none.
    // What the frame leaves goes to the focused control as usual.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return FALSE;
    return CFormView::PreTranslateMessage(pMsg);
}

void CVgtVw::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Reached when the view itself has the focus and PreTranslateMessage did not consume the
    // release.
    if (m_input)
        m_input->ReleasePending();
    CFormView::OnKeyUp(nChar, nRepCnt, nFlags);
}

// ---- files and setup --------------------------------------------------------------------------

void CVgtVw::OnOpenUserChords() {
    if (!m_model)
        return;
    const std::optional<std::string> path = ChooseUserChordFile(true);
    if (!path)
        return;
    m_model->OpenUserChordFile(*path);
    Invalidate(FALSE);
}

void CVgtVw::OnSaveUserChords() {
    if (!m_model)
        return;
    const std::optional<std::string> path = ChooseUserChordFile(false);
    if (!path)
        return;
    // The dialog can still return a path with another extension, so the refusal follows from the
    // model's answer.
    if (m_model->SaveUserChordFile(*path) == ChordViewModel::SaveResult::WrongExtension)
        ShowWrongExtension();
}

void CVgtVw::OnChannelSetup() {
    if (!m_model)
        return;
    CSetupDlg dialog(m_model->MakeSetupDialog(), this);
    // Cancelling, or a dialog that ends without a result, leaves the model's setup unchanged.
    if (dialog.DoModal() == IDOK && dialog.GetResult())
        m_model->TakeSetup(*dialog.GetResult());
}

// ---- drawing ----------------------------------------------------------------------------------

void CVgtVw::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // The fretboard draws through a device context of its own, so the one in the draw item is not
    // used.
    if (nIDCtl == static_cast<int>(IDC_FRETBOARD)) {
        m_fretboard.Redraw();
        return;
    }
    if (nIDCtl == static_cast<int>(IDC_CHORD_LABEL)) {
        DrawLabel(*lpDrawItemStruct);
        return;
    }
    CFormView::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CVgtVw::DrawLabel(const DRAWITEMSTRUCT& item) {
    CDC* dc = CDC::FromHandle(item.hDC);
    CRect area;
    m_label.GetClientRect(&area);
    // Filled before the chord is checked, so the label turns plain black instead of keeping old
    // text when there is no chord to name.
    dc->FillSolidRect(&area, kLabelBack);
    if (!m_model || m_model->Root() >= kRootCount || m_model->Type() >= kTypeCount)
        return;
    const bool japanese = PRIMARYLANGID(::GetUserDefaultLangID()) == LANG_JAPANESE;
    LOGFONT face{};
    // Converts points to pixels: 18 points at 96 dots per inch give 18 * 96 / 72 = 24. The
    // negative sign asks for that character height, not the cell height.
    face.lfHeight = -::MulDiv(kLabelPoints, dc->GetDeviceCaps(LOGPIXELSY), 72);
    face.lfWeight = FW_BOLD;
    face.lfCharSet = japanese ? SHIFTJIS_CHARSET : ANSI_CHARSET;
    std::strcpy(face.lfFaceName, japanese ? "ＭＳ Ｐゴシック" : "Arial");
    CFont font;
    if (!font.CreateFontIndirect(&face))
        return;
    // Both are declared after the font and so end before it; the font must be out of the device
    // context when it is deleted.
    lyra::ScopedDCState state(*dc);
    lyra::ScopedSelection selected(*dc, &font);
    dc->SetTextColor(kLabelText);
    dc->SetBkColor(kLabelBack);
    const std::string text = LabelText(m_model->Root(), m_model->Type());
    dc->DrawText(text.c_str(), static_cast<int>(text.size()), &area, DT_CENTER | DT_NOCLIP);
}

// ---- the song -------------------------------------------------------------------------------------

void CVgtVw::OnUpdate(CView*, LPARAM, CObject* pHint) {
    // The base class's initial update calls this with a null hint before the model exists.
    if (m_model)
        m_model->OnHint(pHint);
}

LRESULT CVgtVw::OnWorkOffQueue(WPARAM, LPARAM) {
    if (m_model)
        m_model->WorkOffQueue();
    return 0;
}

LRESULT CVgtVw::OnSongPosition(WPARAM, LPARAM lParam) {
    // lParam carries the position in ticks.
    if (m_model)
        m_model->FollowSong(static_cast<LONG>(lParam));
    return 0;
}

} // namespace strumline
