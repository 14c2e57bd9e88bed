/*
 * Connects the palette's controls with the curve model, the curve library and the object that
 * applies the curve to the host's document. OnInitialUpdate builds these parts in a fixed order,
 * and until it has made m_applier the handlers that need it return early. A value entered by edit
 * box, spin or slider passes through its ValueControl, then applyValue changes the model while the
 * curve area erases and redraws its layers. Where the model changes first, as with zoom, a new
 * curve or a new note, the area is redrawn whole instead. Monitor and Insert go to the applier,
 * and followTimer then brings the window's timer into line with it.
 */
#include "bend/window/CPbVw.h"

#include <array>
#include <vector>

#include "bend/SlurlineIds.h"
#include "bend/doc/CStrumlineDoc.h"
#include "bend/model/ViewRules.h"
#include "core/module/CPluginApp.h"
#include "platform/afx/AfxPriv.h"
#include "platform/afx/controls/CScrollBar.h"
#include "platform/afx/dialog/DDX.h"
#include "platform/afx/gdi/CDC.h"
#include "platform/afx/window/CCmdUI.h"
#include "platform/win32/CommCtrl.h"
#include "platform/win32/Windows.h"

namespace slurline {

IMPLEMENT_DYNCREATE(CPbVw, CFormView)

BEGIN_MESSAGE_MAP(CPbVw, CFormView)
ON_WM_DRAWITEM()
ON_WM_PAINT()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(WM_PB_PROCESS_QUEUE, OnProcessQueue)
ON_MESSAGE(WM_PB_RATE_RESET, OnRateReset)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_LBN_SELCHANGE(IDC_PB_FOLDERS, OnFolderChange)
ON_LBN_SELCHANGE(IDC_PB_FILES, OnFileChange)
ON_BN_CLICKED(IDC_PB_CONNECT, OnConnect)
ON_BN_CLICKED(IDC_PB_RESET, OnReset)
ON_BN_CLICKED(IDC_PB_MONITOR, OnMonitor)
ON_BN_CLICKED(IDC_PB_INSERT, OnInsert)
ON_BN_CLICKED(IDC_PB_ZOOMOUT, OnZoomOut)
ON_BN_CLICKED(IDC_PB_ZOOMIN, OnZoomIn)
ON_UPDATE_COMMAND_UI(IDC_PB_ZOOMOUT, OnUpdateZoomOut)
ON_UPDATE_COMMAND_UI(IDC_PB_ZOOMIN, OnUpdateZoomIn)
ON_COMMAND(ID_PB_TOGGLE_CONNECT, OnToggleConnect)
ON_COMMAND(ID_PB_TOGGLE_ADD, OnToggleAdd)
ON_EN_CHANGE(IDC_PB_RATE_EDIT, OnRateChange)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_PB_OFFSET_EDIT, IDC_PB_VOFFSET_EDIT, OnEditKillFocus)
ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_PB_OFFSET_SPIN, IDC_PB_VOFFSET_SPIN, OnSpin)
END_MESSAGE_MAP()

namespace {

// Where the set-up puts the dialog's children, in their order, in pixels.
constexpr std::array<RECT, 29> kLayout = {{
    {400, 10, 590, 310},  // "File" group
    {406, 28, 494, 306},  // 1502 categories
    {496, 28, 584, 306},  // 1503 curve files
    {10, 10, 310, 210},   // 1504 curve area
    {10, 224, 320, 264},  // "Display" group
    {20, 238, 316, 260},  // 1505 display slider
    {10, 268, 320, 308},  // "Offset" group
    {20, 282, 234, 304},  // 1506
    {240, 282, 290, 304}, // 1507
    {296, 282, 310, 304}, // 1508
    {10, 314, 320, 354},  // "Rate" group
    {20, 328, 234, 350},  // 1509
    {240, 328, 290, 350}, // 1510
    {296, 328, 310, 350}, // 1511
    {326, 10, 394, 106},  // "Rate" group, upright
    {342, 26, 372, 78},   // 1512
    {330, 80, 372, 102},  // 1513
    {376, 80, 388, 102},  // 1514
    {326, 116, 394, 212}, // "Offset" group, upright
    {342, 132, 372, 184}, // 1515
    {330, 186, 372, 208}, // 1516
    {376, 186, 388, 208}, // 1517
    {326, 230, 394, 262}, // 1518 Connect
    {326, 276, 394, 308}, // 1519 Add
    {326, 322, 394, 354}, // 1520 Reset
    {404, 322, 488, 354}, // 1521 Monitor
    {504, 322, 588, 354}, // 1522 Insert
    {280, 211, 295, 226}, // 1523 "-"
    {295, 211, 310, 226}, // 1524 "+"
}};

constexpr const char* kFolderKey = "Folder";
constexpr const char* kListKey = "List";
constexpr const char* kConnectKey = "PbConnect";
constexpr const char* kAddKey = "PbAdd";

CString loadString(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

// One value control: its edit box, spin and slider, the model's logic of it
// and what its value does.
struct ValueBinding {
    int edit;
    int spin;
    int slider;
    // Pointers to members of CurveModel, so one set of handlers serves all four values.
    ValueControl& (CurveModel::*control)();
    void (CurveModel::*apply)(int);
};

namespace {

// The rate must stay at index 1, where OnRateReset looks for it.
const ValueBinding kBindings[] = {
    {IDC_PB_OFFSET_EDIT, IDC_PB_OFFSET_SPIN, IDC_PB_OFFSET_SLIDER, &CurveModel::OffsetControl,
     &CurveModel::ApplyOffset},
    {IDC_PB_RATE_EDIT, IDC_PB_RATE_SPIN, IDC_PB_RATE_SLIDER, &CurveModel::RateControl, &CurveModel::ApplyRate},
    {IDC_PB_VRATE_EDIT, IDC_PB_VRATE_SPIN, IDC_PB_VRATE_SLIDER, &CurveModel::VerticalRateControl,
     &CurveModel::ApplyVerticalRate},
    {IDC_PB_VOFFSET_EDIT, IDC_PB_VOFFSET_SPIN, IDC_PB_VOFFSET_SLIDER, &CurveModel::VerticalOffsetControl,
     &CurveModel::ApplyVerticalOffset},
};

} // namespace

CPbVw::CPbVw() : CFormView(IDD_PBVIEW) {}

CPbVw::~CPbVw() = default;

// Binds the controls that are used as objects. The other spins are reached by id through
// kBindings, and the curve area is subclassed later, in OnInitialUpdate.
void CPbVw::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PB_FOLDERS, m_folders);
    DDX_Control(pDX, IDC_PB_VOFFSET_SPIN, m_verticalOffsetSpin);
    DDX_Control(pDX, IDC_PB_VRATE_SPIN, m_verticalRateSpin);
    DDX_Control(pDX, IDC_PB_CONNECT, m_connect);
    DDX_Control(pDX, IDC_PB_ADD, m_add);
    DDX_Control(pDX, IDC_PB_VOFFSET_SLIDER, m_verticalOffsetSlider);
    DDX_Control(pDX, IDC_PB_VRATE_SLIDER, m_verticalRateSlider);
    DDX_Control(pDX, IDC_PB_VOFFSET_EDIT, m_verticalOffsetEdit);
    DDX_Control(pDX, IDC_PB_VRATE_EDIT, m_verticalRateEdit);
    DDX_Control(pDX, IDC_PB_OFFSET_EDIT, m_offsetEdit);
    DDX_Control(pDX, IDC_PB_OFFSET_SLIDER, m_offsetSlider);
    DDX_Control(pDX, IDC_PB_RATE_SLIDER, m_rateSlider);
    DDX_Control(pDX, IDC_PB_DISPLAY, m_displaySlider);
    DDX_Control(pDX, IDC_PB_FILES, m_files);
    DDX_Control(pDX, IDC_PB_RATE_EDIT, m_rateEdit);
}

// ---- set-up ------------------------------------------------------------------------

void CPbVw::OnInitialUpdate() {
    // 1. The base set-up: the controls are bound; no bars at any size.
    CFormView::OnInitialUpdate();
    SetScaleToFitSize(CSize(600, 400));
    // The cast is relied on only after the IsKindOf test. With no document or one of another kind,
    // m_applier stays null and the view remains without its logic.
    auto* doc = static_cast<CStrumlineDoc*>(GetDocument());
    if (!doc || !doc->IsKindOf(RUNTIME_CLASS(CStrumlineDoc)))
        return;
    m_applier = std::make_unique<CurveApplier>(*doc, m_curveList, m_model);
    m_follower = std::make_unique<SelectionFollower>(*doc, *m_applier);
    CPluginApp* app = GetPluginApp();
    m_library = std::make_unique<CurveLibrary>(app ? std::string(app->GetModuleFolder()) : std::string());
    // 2. The selected note of the host's selection.
    m_applier->FindSelectedNote();
    // 3. The pixel layout.
    layoutControls();
    // 4. The background bitmap gives the area's size.
    LONG width = 300, height = 200;
    {
        // Loaded here only to be measured; the block ends its life at once. If loading fails, 300
        // by 200 stands.
        CBitmap background;
        BITMAP info{};
        if (background.LoadBitmap(IDB_PB_BACKGROUND) && background.GetBitmap(&info)) {
            width = info.bmWidth;
            height = info.bmHeight;
        }
    }
    // 5. The host's resolution (480 when it cannot tell) and tick factor.
    m_applier->ReadHostTime();
    // 6. The curve area on item 1504, markers and display on note start.
    m_model.SetUp(0, 0);
    // Made before m_curve.SetUp, which takes the raw pointer; a new CurveArea therefore needs a
    // new SetUp.
    m_area = std::make_unique<CurveArea>(m_model, width, height);
    // A window can be subclassed by the object only once, so a second set-up must not try again.
    if (!m_curve.m_hWnd)
        m_curve.SubclassDlgItem(IDC_PB_CURVE, this);
    m_curve.SetUp({&m_model, m_area.get(), &m_curveList, &m_applier->NoteList(), &m_applier->BendList()},
                  IDB_PB_BACKGROUND, IDB_PB_BACKGROUND_FOCUS);
    // 7. Add and Connect as they were left.
    readProfile();
    // 8. The curve area in its place and size.
    m_curve.SetWindowPos(nullptr, 10, 10, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // 9. The curve library's lists with their stored selections.
    fillFolderList();
    // The list has just been filled, so a stored index past its end leaves it with no selection.
    // The library is given what the box reports, -1 in that case, not the stored number.
    m_folders.SetCurSel(static_cast<int>(AfxGetApp() ? AfxGetApp()->GetProfileInt(kProfileSection, kFolderKey, 0) : 0));
    // fillFileList passes no folder, so the library has to know the selected one before it lists
    // the files.
    m_library->Folders().SetCurSel(m_folders.GetCurSel());
    fillFileList();
    m_files.SetCurSel(static_cast<int>(AfxGetApp() ? AfxGetApp()->GetProfileInt(kProfileSection, kListKey, 0) : 0));
    m_library->Files().SetCurSel(m_files.GetCurSel());
    // 10. The sliders' ranges and the values' start.
    for (const Binding& b : kBindings) {
        // The range is set before showValue, because a trackbar forces its position into the range
        // it has at that moment.
        ValueControl& vc = controlOf(b);
        ::SendDlgItemMessage(m_hWnd, b.slider, TBM_SETRANGEMIN, FALSE, vc.SliderMinimum());
        ::SendDlgItemMessage(m_hWnd, b.slider, TBM_SETRANGEMAX, FALSE, vc.SliderMaximum());
        ::SendDlgItemMessage(m_hWnd, b.slider, TBM_SETLINESIZE, 0, vc.SliderLine());
        ::SendDlgItemMessage(m_hWnd, b.slider, TBM_SETPAGESIZE, 0, vc.SliderPage());
        showValue(b);
    }
    // 11. The note, its block's bends, and the chosen curve.
    takeNote();
    // Comes after the values are shown, since loadCurve reads the rate from the text of its edit
    // box.
    loadCurve();
    // 12. Shown.
    Invalidate();
    UpdateWindow();
}

// Matches children to rectangles purely by position in the z-order, which starts out as the order
// of the dialog template. A control inserted there needs its rectangle at the same place in
// kLayout, or those after it shift by one. The first entry gives the first child 590 - 400 = 190
// by 310 - 10 = 300 pixels. The walk ends when either children or rectangles run out.
void CPbVw::layoutControls() {
    std::size_t index = 0;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child && index < kLayout.size();
         child = ::GetWindow(child, GW_HWNDNEXT), ++index) {
        if (::GetParent(child) != m_hWnd)
            break;
        const RECT& r = kLayout[index];
        ::SetWindowPos(child, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Only a stored 1 checks a button; a missing entry counts as 0. SetCheck sends no click, so the
// enabling rule and the applier's modes are brought up to date here by hand.
void CPbVw::readProfile() {
    CWinApp* app = AfxGetApp();
    m_add.SetCheck(app && app->GetProfileInt(kProfileSection, kAddKey, 0) == 1 ? BST_CHECKED : BST_UNCHECKED);
    m_connect.SetCheck(app && app->GetProfileInt(kProfileSection, kConnectKey, 0) == 1 ? BST_CHECKED : BST_UNCHECKED);
    applyConnectRule();
    m_applier->SetAddMode(m_add.GetCheck() == BST_CHECKED);
    m_applier->SetConnectMode(m_connect.GetCheck() == BST_CHECKED);
}

// A list without a selection writes nothing, so its stored index survives.
void CPbVw::writeProfile() {
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    if (m_folders.m_hWnd && m_folders.GetCurSel() >= 0)
        app->WriteProfileInt(kProfileSection, kFolderKey, m_folders.GetCurSel());
    if (m_files.m_hWnd && m_files.GetCurSel() >= 0)
        app->WriteProfileInt(kProfileSection, kListKey, m_files.GetCurSel());
    if (m_add.m_hWnd)
        app->WriteProfileInt(kProfileSection, kAddKey, m_add.GetCheck() == BST_CHECKED ? 1 : 0);
    if (m_connect.m_hWnd)
        app->WriteProfileInt(kProfileSection, kConnectKey, m_connect.GetCheck() == BST_CHECKED ? 1 : 0);
}

// ---- the curve library ------------------------------------------------------------------

void CPbVw::fillFolderList() {
    // Boxes and library are matched by index alone, so the box must show the names in the order
    // they are added.
    m_library->FillFolderList();
    m_folders.ResetContent();
    for (const std::string& name : m_library->Folders().Items())
        m_folders.AddString(name.c_str());
}

// Lists the files of the folder currently selected in the library; the caller sets that folder
// first and chooses a file afterwards.
void CPbVw::fillFileList() {
    m_library->FillFileList();
    m_files.ResetContent();
    for (const std::string& name : m_library->Files().Items())
        m_files.AddString(name.c_str());
}

// Copies both selections to the library and asks it for the path. Without a path it returns before
// the rate or the curve is touched, and the area keeps its picture.
void CPbVw::loadCurve() {
    m_library->Folders().SetCurSel(m_folders.GetCurSel());
    m_library->Files().SetCurSel(m_files.GetCurSel());
    std::string path;
    if (!m_library->GetCurvePath(&path))
        return;
    // The rate the new curve takes is the one now in the rate box.
    CString rate;
    m_rateEdit.GetWindowText(rate);
    m_model.RateControl().SetText(std::string(rate));
    m_model.LoadCurve(path.c_str());
    // Even a failed read changed the curve list (it keeps what was read), so
    // the area shows what the list now holds.
    m_curve.RedrawWhole();
}

void CPbVw::OnFolderChange() {
    if (!m_library)
        return;
    m_library->Folders().SetCurSel(m_folders.GetCurSel());
    fillFileList();
    // Selecting by program sends no LBN_SELCHANGE, hence the direct call of loadCurve.
    m_files.SetCurSel(0);
    loadCurve();
}

void CPbVw::OnFileChange() {
    if (m_library)
        loadCurve();
}

// ---- the value controls -------------------------------------------------------------------

ValueControl& CPbVw::controlOf(const Binding& binding) { return (m_model.*binding.control)(); }

const ValueBinding* CPbVw::bindingOfEdit(int id) const {
    for (const Binding& b : kBindings)
        if (b.edit == id)
            return &b;
    return nullptr;
}

// Scroll messages name the slider by its window, not its id, so the handles are compared. Null
// means a slider that has no binding, such as the display slider.
const ValueBinding* CPbVw::bindingOfSlider(HWND slider) const {
    for (const Binding& b : kBindings)
        if (::GetDlgItem(m_hWnd, b.slider) == slider)
            return &b;
    return nullptr;
}

// Setting the position by message sends no scroll notification, so showing a value does not apply
// it again.
void CPbVw::showValue(const Binding& binding) {
    ValueControl& vc = controlOf(binding);
    ::SetDlgItemText(m_hWnd, binding.edit, vc.Text().c_str());
    ::SendDlgItemMessage(m_hWnd, binding.slider, TBM_SETPOS, TRUE, vc.SliderPosition());
}

bool CPbVw::isInEffect(const Binding& binding, int value) const {
    switch (binding.edit) {
    case IDC_PB_OFFSET_EDIT:
        // The model holds the offset multiplied by the tick factor: with a factor of 4, a box
        // value of 30 is in effect when the model's offset is 120. The product is taken in 64 bits
        // so that it cannot overflow.
        return 1LL * value * m_model.TickFactor() == m_model.Offset();
    case IDC_PB_RATE_EDIT:
        return value == m_model.Rate();
    case IDC_PB_VRATE_EDIT:
        return value == m_model.VerticalRate();
    default:
        return value == m_model.VerticalOffset();
    }
}

void CPbVw::applyValue(const Binding& binding, int value) {
    // A value already in effect changes nothing, except the rate: applied
    // again it would stretch the curve anew from its committed times, and
    // after a marker move (the box shows "100" while the curve keeps its
    // stretched times) the focus leaving the rate box, or a slider's end of
    // track, would undo what the user saw.
    if (isInEffect(binding, value))
        return;
    // The model must change inside this callback, between the erasing and the new drawing of the
    // layers.
    m_curve.ChangeLayers([&] { (m_model.*binding.apply)(value); });
}

// Takes the typed text into the control, then writes the control's own text back, so box and
// slider show what Commit made of the input. All text is selected afterwards, ready to be typed
// over. Return and the loss of focus both end up here.
void CPbVw::commitEdit(const Binding& binding) {
    ValueControl& vc = controlOf(binding);
    // Takes at most 63 characters and the closing zero; longer input is cut off.
    char text[64] = {};
    ::GetDlgItemText(m_hWnd, binding.edit, text, sizeof text);
    vc.SetText(text);
    const int value = vc.Commit();
    showValue(binding);
    const HWND edit = ::GetDlgItem(m_hWnd, binding.edit);
    ::SendMessage(edit, EM_SETSEL, 0, -1);
    ::SendMessage(edit, EM_SCROLLCARET, 0, 0);
    applyValue(binding, value);
}

void CPbVw::OnEditKillFocus(UINT nID) {
    // The message map's range also covers ids of other controls between the edit boxes; the lookup
    // lets only the edit boxes through.
    if (const Binding* b = bindingOfEdit(static_cast<int>(nID)); b && m_applier)
        commitEdit(*b);
}

void CPbVw::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const ValueBinding* binding = nullptr;
    for (const Binding& b : kBindings)
        if (b.spin == static_cast<int>(nID))
            binding = &b;
    if (!binding || !m_applier)
        return;
    // The focus moves before the text is read. If another edit box had it, that box's loss of
    // focus commits its value first.
    const HWND edit = ::GetDlgItem(m_hWnd, binding->edit);
    ::SetFocus(edit);
    ::SendMessage(edit, EM_SETSEL, 0, -1);
    ValueControl& vc = controlOf(*binding);
    char text[64] = {};
    ::GetWindowText(edit, text, sizeof text);
    vc.SetText(text);
    const int value = vc.Spin(reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
    showValue(*binding);
    ::SendMessage(edit, EM_SETSEL, 0, -1);
    ::SendMessage(edit, EM_SCROLLCARET, 0, 0);
    applyValue(*binding, value);
}

// Handles the scroll messages of all sliders and returns TRUE only when one took effect. A null
// scrollBar means the message came from the window's own bar, which is not dealt with here.
BOOL CPbVw::scrollSlider(UINT code, UINT position, CScrollBar* scrollBar) {
    if (!scrollBar || !m_applier)
        return FALSE;
    const HWND slider = scrollBar->m_hWnd;
    // With the slider at 70000 the message can carry only 4464, which equals the low 16 bits, so
    // 70000 is used. With the slider at 10 and 65506 in the message, the bits differ and the
    // number is read as signed 16 bits, giving -30.
    const int current = static_cast<int>(::SendMessage(slider, TBM_GETPOS, 0, 0));
    // The message carries 16 bits of the position: when they are those of the
    // slider's own position, that full position is meant.
    const int carried = (position & 0xFFFF) == (static_cast<UINT>(current) & 0xFFFF)
                            ? current
                            : static_cast<short>(static_cast<WORD>(position));
    // The display slider changes no curve value, only which part of the time is shown. Its own
    // full position is used, so the 16-bit limit does not matter.
    if (slider == m_displaySlider.m_hWnd) {
        m_curve.ChangeLayers([&] { m_model.ScrollDisplay(static_cast<int>(code), current); });
        return TRUE;
    }
    const Binding* binding = bindingOfSlider(slider);
    if (!binding)
        return FALSE;
    const std::optional<int> value = controlOf(*binding).Scroll(static_cast<int>(code), carried, current);
    // No value means the scroll code calls for no change. Otherwise only the edit box is
    // rewritten; showValue would also set the slider's position while the user is working it.
    if (!value)
        return FALSE;
    ::SetDlgItemText(m_hWnd, binding->edit, controlOf(*binding).Text().c_str());
    applyValue(*binding, *value);
    return TRUE;
}

// Horizontal sliders report here and upright ones through OnVScroll; both share scrollSlider.
void CPbVw::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    scrollSlider(nSBCode, nPos, pScrollBar);
    CFormView::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CPbVw::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    scrollSlider(nSBCode, nPos, pScrollBar);
    CFormView::OnVScroll(nSBCode, nPos, pScrollBar);
}

LRESULT CPbVw::OnRateReset(WPARAM, LPARAM) {
    // The model's rate has already changed, so only box and slider are refreshed and nothing is
    // applied.
    showValue(kBindings[1]);
    return 0;
}

// Typing alone applies nothing: the text is taken on Return, on loss of focus, by the spin, or
// when a curve is loaded.
void CPbVw::OnRateChange() {}

// ---- the buttons --------------------------------------------------------------------------------

void CPbVw::applyConnectRule() {
    // Add and both groups of vertical controls depend on the mode; IsEnabledInMode decides for
    // each id.
    const bool connect = m_connect.GetCheck() == BST_CHECKED;
    for (int id : {IDC_PB_ADD, IDC_PB_VRATE_SLIDER, IDC_PB_VRATE_EDIT, IDC_PB_VRATE_SPIN, IDC_PB_VOFFSET_SLIDER,
                   IDC_PB_VOFFSET_EDIT, IDC_PB_VOFFSET_SPIN})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(IsEnabledInMode(id, connect));
}

void CPbVw::OnConnect() {
    if (!m_applier)
        return;
    applyConnectRule();
    // The applier's mode changes outside ChangeLayers, so the old layers can no longer be erased
    // by XOR and the area is redrawn whole.
    m_applier->SetConnectMode(m_connect.GetCheck() == BST_CHECKED);
    showDisplaySlider();
    m_curve.RedrawWhole();
}

void CPbVw::OnToggleConnect() {
    m_connect.SetCheck(m_connect.GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    // SetCheck does not raise a click, so the click's handler is called directly.
    OnConnect();
}

void CPbVw::OnToggleAdd() {
    // The command can arrive while the button is disabled, and then the check must stay as it is.
    // The applier learns of the new state when Monitor or Insert is pressed.
    if (m_add.IsWindowEnabled())
        m_add.SetCheck(m_add.GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
}

void CPbVw::OnReset() {
    if (!m_applier)
        return;
    m_curve.ChangeLayers([&] { m_model.Reset(); });
    // All four controls are shown anew, as Reset works on the model and leaves the boxes and
    // sliders behind.
    for (const Binding& b : kBindings)
        showValue(b);
}

void CPbVw::OnMonitor() {
    if (!m_applier)
        return;
    // The Add button is read at this moment, since toggling it tells the applier nothing.
    m_applier->SetAddMode(m_add.GetCheck() == BST_CHECKED);
    const int message = m_applier->OnMonitor();
    // Called before the message box, which runs a message loop of its own until it is closed; the
    // timer must already match the applier by then.
    followTimer();
    showMessage(message);
}

void CPbVw::OnInsert() {
    if (!m_applier)
        return;
    m_applier->SetAddMode(m_add.GetCheck() == BST_CHECKED);
    const int message = m_applier->OnInsert();
    followTimer();
    showMessage(message);
}

void CPbVw::OnZoomOut() {
    // A zoom step that returns false leaves the picture alone. After a successful one the scale
    // differs from the one drawn, so the layers cannot be erased singly.
    if (m_applier && m_model.ZoomOut())
        m_curve.RedrawWhole();
}

void CPbVw::OnZoomIn() {
    if (m_applier && m_model.ZoomIn())
        m_curve.RedrawWhole();
}

void CPbVw::OnUpdateZoomOut(CCmdUI* pCmdUI) { pCmdUI->Enable(m_model.CanZoomOut()); }

void CPbVw::OnUpdateZoomIn(CCmdUI* pCmdUI) { pCmdUI->Enable(m_model.CanZoomIn()); }

LRESULT CPbVw::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    // Runs the update handlers of the two zoom buttons when idle. With FALSE, controls that have
    // no handler are not disabled for lack of one.
    UpdateDialogControls(this, FALSE);
    return 0;
}

void CPbVw::showMessage(int id) {
    // The applier returns 0 when there is nothing to report.
    if (id == 0)
        return;
    const CString text = loadString(static_cast<UINT>(id));
    const CString caption = loadString(IDS_PB_TITLE);
    ::MessageBox(m_hWnd, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

// ---- the selected note ------------------------------------------------------------------------

void CPbVw::takeNote() {
    m_applier->TakeNote(m_applier->Key());
    showDisplaySlider();
    m_curve.RedrawWhole();
}

// Range and steps are set without repainting; the position comes last, when the new range already
// holds, and repaints the slider once.
void CPbVw::showDisplaySlider() {
    ::SendMessage(m_displaySlider.m_hWnd, TBM_SETRANGEMIN, FALSE, m_model.DisplaySliderMinimum());
    ::SendMessage(m_displaySlider.m_hWnd, TBM_SETRANGEMAX, FALSE, m_model.DisplaySliderMaximum());
    ::SendMessage(m_displaySlider.m_hWnd, TBM_SETLINESIZE, 0, m_model.DisplaySliderLine());
    ::SendMessage(m_displaySlider.m_hWnd, TBM_SETPAGESIZE, 0, m_model.DisplaySliderPage());
    ::SendMessage(m_displaySlider.m_hWnd, TBM_SETPOS, TRUE, m_model.DisplaySliderPosition());
}

void CPbVw::OnUpdate(CView*, LPARAM, CObject* pHint) {
    // The work is posted, not done here, so it runs from the message loop after the document's
    // update has returned. The follower does not exist until OnInitialUpdate has made it, and
    // earlier hints are passed over.
    if (m_follower && m_follower->OnHint(pHint))
        PostMessage(WM_PB_PROCESS_QUEUE);
}

LRESULT CPbVw::OnProcessQueue(WPARAM, LPARAM) {
    if (!m_follower)
        return 0;
    m_follower->ProcessQueue();
    showDisplaySlider();
    m_curve.RedrawWhole();
    return 0;
}

// ---- monitoring -------------------------------------------------------------------------------

void CPbVw::followTimer() {
    // Starts or stops the window's timer to match the applier and does nothing when they already
    // agree, so it may be called after any step that could have changed monitoring. If SetTimer
    // fails, m_nTimer stays 0 and the next call tries again.
    const bool running = m_applier && m_applier->TimerRunning();
    if (running && m_nTimer == 0)
        m_nTimer = SetTimer(kMonitorTimer, kMonitorPeriod);
    else if (!running && m_nTimer != 0) {
        KillTimer(kMonitorTimer);
        m_nTimer = 0;
    }
}

void CPbVw::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kMonitorTimer || !m_applier) {
        CFormView::OnTimer(nIDEvent);
        return;
    }
    // The check may find monitoring finished; followTimer then stops the timer that led here.
    m_applier->CheckMonitor();
    followTimer();
}

void CPbVw::StopMonitor() {
    if (!m_applier)
        return;
    m_applier->StopMonitor();
    followTimer();
}

// ---- messages -----------------------------------------------------------------------------------

BOOL CPbVw::PreTranslateMessage(MSG* pMsg) {
    // Return in one of the four edit boxes commits its value while the focus stays there, and TRUE
    // keeps the key from going further. Elsewhere Return takes the normal path.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && pMsg->wParam == VK_RETURN) {
        const HWND focus = ::GetFocus();
        if (focus && ::GetParent(focus) == m_hWnd)
            if (const Binding* b = bindingOfEdit(::GetDlgCtrlID(focus)); b && m_applier) {
                commitEdit(*b);
                return TRUE;
            }
    }
    // Messages passing through also check the monitor, so its state is not looked at on timer
    // ticks alone.
    if (m_applier) {
        m_applier->CheckMonitor();
        followTimer();
    }
    // No dialog navigation: Tab is the page's Change Focus command, and the
    // keys the page's table does not take go back to the host, which then
    // dispatches them to the focused control.
    return CScrollView::PreTranslateMessage(pMsg);
}

void CPbVw::SetNextFocus() {
    std::vector<ChildWindow> children;
    // Stays -1 when the focus is on none of the view's direct children; NextFocusId gets that
    // together with the ids and enabled states in z-order.
    int focused = -1;
    const HWND focus = ::GetFocus();
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (child == focus)
            focused = static_cast<int>(children.size());
        children.push_back({::GetDlgCtrlID(child), ::IsWindowEnabled(child) != FALSE});
    }
    if (HWND next = ::GetDlgItem(m_hWnd, NextFocusId(children, focused)))
        ::SetFocus(next);
}

void CPbVw::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_PB_CURVE && m_applier) {
        // FromHandle gives a temporary object, valid for this call only, so the curve area must
        // not keep it.
        m_curve.DrawWhole(*CDC::FromHandle(lpDrawItemStruct->hDC));
        return;
    }
    CFormView::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CPbVw::OnPaint() {
    CFormView::OnPaint();
    if (!m_applier || !m_curve.m_hWnd)
        return;
    // Painting the form does not repaint the child, so it is invalidated and updated at once.
    // Drawing it a second time does not cancel the XOR layers, because DrawWhole lays the
    // background bitmap down first.
    m_curve.Invalidate();
    m_curve.UpdateWindow();
    m_curve.RedrawWhole();
}

// CView requires this override; the form's controls paint themselves.
void CPbVw::OnDraw(CDC*) {}

void CPbVw::OnDestroy() {
    CFormView::OnDestroy();
    // During WM_DESTROY the window and its children still exist, so the timer can be stopped and
    // the lists and buttons can still be read for the profile.
    StopMonitor();
    if (m_applier)
        writeProfile();
}

} // namespace slurline
