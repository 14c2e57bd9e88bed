/*
 * Hosts a COM note palette component inside a dockable toolbar. Creating the window leads through
 * OnCreate to CreatePalette, which finds the class in the registry, attaches the component to the
 * bar's site and window, and keeps two interface pointers until ReleasePalette. The value, docking
 * and layout methods forward to the component and fall back to defaults or do nothing when it is
 * absent. The component calls back through Site, and the bar hands keyboard focus on to its owner
 * frame.
 */
#include "chord/notebar/CNotePaletteBar.h"

#include <string>

#include "platform/afx/bars/CDockBar.h"
#include "platform/afx/bars/CDockContext.h"
#include "platform/com/Activation.h"
#include "platform/registry/Registry.h"
#include "platform/win32/Windows.h"

namespace strumline {
namespace {

// The class identifier the first subkey of the palette key names.
std::optional<CLSID> RegisteredPaletteClass() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kNotePaletteRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    char name[256] = {};
    // Only index 0 is read. A subkey name too long for the buffer makes the call fail, which
    // counts as no palette registered.
    const LONG found = RegEnumKey(key, 0, name, sizeof name);
    RegCloseKey(key);
    CLSID clsid{};
    if (found != ERROR_SUCCESS || !lyra::guidFromString(name, &clsid))
        return std::nullopt;
    return clsid;
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CNotePaletteBar, CTbToolBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()
// clang-format on

CNotePaletteBar::CNotePaletteBar() : CTbToolBar(TRUE), m_site(*this) {}

CNotePaletteBar::~CNotePaletteBar() { ReleasePalette(); }

BOOL CNotePaletteBar::Create(CTbBarFrm* pOwner, UINT nID) {
    if (!pOwner)
        return FALSE;
    // Set before CreateEx, because window messages sent during creation can already reach handlers
    // that use the owner frame.
    m_pOwnerFrame = pOwner;
    if (!CreateEx(pOwner, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_GRIPPER, CRect(0, 0, 0, 0), nID))
        return FALSE;
    SetOwner(pOwner);
    return TRUE;
}

int CNotePaletteBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CTbToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Returning -1 makes window creation fail, so without a working component Create returns FALSE
    // and there is no empty bar.
    return CreatePalette() ? 0 : -1;
}

BOOL CNotePaletteBar::CreatePalette() {
    const std::optional<CLSID> clsid = RegisteredPaletteClass();
    if (!clsid)
        return FALSE;
    if (FAILED(CoCreateInstance(*clsid, nullptr, CLSCTX_ALL, IID_INotePaletteObject,
                                reinterpret_cast<void**>(&m_pObject))) ||
        !m_pObject) {
        m_pObject = nullptr;
        return FALSE;
    }
    if (FAILED(m_pObject->Attach(static_cast<INotePaletteSite*>(&m_site), m_hWnd)) ||
        FAILED(m_pObject->QueryInterface(IID_INotePalette, reinterpret_cast<void**>(&m_pPalette))) || !m_pPalette) {
        // Cleared first so that ReleasePalette does not release an interface that was never
        // obtained; it still detaches and releases the object.
        m_pPalette = nullptr;
        ReleasePalette();
        return FALSE;
    }
    return TRUE;
}

// Can run more than once, since each pointer is nulled after its release; both OnDestroy and the
// destructor call it. The object is detached before its last reference here is given up.
void CNotePaletteBar::ReleasePalette() {
    if (m_pPalette) {
        m_pPalette->Release();
        m_pPalette = nullptr;
    }
    if (m_pObject) {
        m_pObject->Detach();
        m_pObject->Release();
        m_pObject = nullptr;
    }
}

void CNotePaletteBar::OnDestroy() {
    // Comes before the inherited handler, while the window the component was attached to still
    // exists.
    ReleasePalette();
    CTbToolBar::OnDestroy();
}

void CNotePaletteBar::OnSize(UINT nType, int cx, int cy) {
    CTbToolBar::OnSize(nType, cx, cy);
    // The component's window fills the bar inside its borders and gripper.
    if (HWND palette = ::GetWindow(m_hWnd, GW_CHILD))
        ::MoveWindow(palette, 0, 0, cx, cy, TRUE);
}

void CNotePaletteBar::OnSetFocus(CWnd*) { FocusFrame(); }

void CNotePaletteBar::FocusFrame() {
    if (m_pOwnerFrame && ::IsWindow(m_pOwnerFrame->m_hWnd))
        m_pOwnerFrame->SetFocus();
}

void CNotePaletteBar::OnLButtonDown(UINT nFlags, CPoint point) {
    // Read before the inherited call, which may drag the bar to another docking state. The focus
    // goes back to the frame only if the bar was docked when the click began.
    const BOOL docked = !IsFloating();
    CTbToolBar::OnLButtonDown(nFlags, point);
    if (docked)
        FocusFrame();
}

void CNotePaletteBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    const BOOL docked = !IsFloating();
    CTbToolBar::OnLButtonDblClk(nFlags, point);
    if (docked)
        FocusFrame();
}

// Leaves *values untouched when there is no component, so callers fill in defaults beforehand.
void CNotePaletteBar::ReadValues(NOTEPALETTE* values) {
    if (m_pPalette && values)
        m_pPalette->GetValues(values);
}

void CNotePaletteBar::WriteValues(const NOTEPALETTE& values) {
    if (m_pPalette)
        m_pPalette->SetValues(&values);
}

void CNotePaletteBar::SelectDynamic(BYTE dynamic) {
    if (m_pPalette)
        m_pPalette->SelectDynamic(dynamic);
}

BOOL CNotePaletteBar::FollowsActivation() {
    // Stays 1 without a component, so the answer is then TRUE.
    LONG follow = 1;
    if (m_pPalette)
        m_pPalette->GetFollowActivation(&follow);
    return follow != 0;
}

void CNotePaletteBar::LoadValues(const ChordProfile& profile) {
    if (!m_hWnd)
        return;
    // The layers go from weakest to strongest: built-in defaults, the component's current values,
    // then the profile.
    NOTEPALETTE values = kDefaultNotePalette;
    ReadValues(&values);
    LoadNotePaletteValues(values, profile);
    WriteValues(values);

    RECT workArea{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    if (const std::optional<POINT> place = FloatingPalettePosition(profile, workArea); place && m_pOwnerFrame) {
        OnBarFloat();
        m_pOwnerFrame->FloatControlBar(this, CPoint(place->x, place->y), CBRS_ALIGN_LEFT);
        // The place is the bar's own top-left, as the frame stores it: the
        // floating frame moves by the bar's offset inside it, so the palette
        // comes back where it was instead of one caption lower each time.
        CFrameWnd* floating = GetParentFrame();
        // When the bar is docked its parent frame can be the owner itself, which must not be
        // moved.
        if (IsFloating() && floating && floating != m_pOwnerFrame) {
            CRect bar, frame;
            GetWindowRect(&bar);
            floating->GetWindowRect(&frame);
            // Example: for a place of (300, 200), with the frame at (300, 200) and the bar at
            // (304, 222), the offset is (4, 22). The frame moves to (296, 178) and the bar lands
            // on (300, 200).
            floating->SetWindowPos(nullptr, place->x - (bar.left - frame.left), place->y - (bar.top - frame.top), 0, 0,
                                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

// Has to be called while the bar's window exists; after that it returns early and the profile
// keeps its old values.
void CNotePaletteBar::SaveValues(ChordProfile& profile) {
    if (!m_hWnd)
        return;
    NOTEPALETTE values = kDefaultNotePalette;
    ReadValues(&values);
    SaveNotePaletteValues(values, profile);
}

void CNotePaletteBar::OnBarFloat() {
    if (m_pPalette)
        m_pPalette->OnFloat();
    FocusFrame();
}

void CNotePaletteBar::OnBarDock() {
    if (m_pPalette)
        m_pPalette->OnDock(m_dwStyle);
}

// The size comes from the component for the given orientation, and is 0 x 0 without one. The
// stretch argument is ignored, so in CalcDynamicLayout only LM_HORZ affects the result.
CSize CNotePaletteBar::CalcFixedLayout(BOOL, BOOL bHorz) {
    SIZE size{0, 0};
    if (m_pPalette)
        m_pPalette->GetBarSize(bHorz, &size);
    return CSize(size.cx, size.cy);
}

CSize CNotePaletteBar::CalcDynamicLayout(int, DWORD dwMode) {
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

// Keys meant for an edit box inside the bar are dispatched at once and reported as handled.
// Otherwise the plain-key commands, such as 1 to 8 or R, could take them before the edit box saw
// them.
BOOL CNotePaletteBar::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hWnd) {
        const HWND focus = ::GetFocus();
        char name[16] = {};
        if (focus && pMsg->hwnd == focus && ::IsChild(m_hWnd, focus) && ::GetClassName(focus, name, sizeof name) &&
            std::string(name) == "Edit") {
            ::TranslateMessage(pMsg);
            ::DispatchMessage(pMsg);
            return TRUE;
        }
    }
    return CTbToolBar::PreTranslateMessage(pMsg);
}

// IUnknown is answered through INotePaletteSite each time, because COM identity needs one fixed
// pointer per object. A successful query adds a reference that the caller must release.
HRESULT CNotePaletteBar::Site::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_INotePaletteSite)
        *object = static_cast<INotePaletteSite*>(this);
    else if (riid == IID_INotePaletteSite2)
        *object = static_cast<INotePaletteSite2*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

// The component's request to dock the bar. No dock bar or rectangle is named, so the frame chooses
// the place, and RecalcLayout then makes room for it.
HRESULT CNotePaletteBar::Site::DockBar() {
    CTbBarFrm* frame = m_bar.m_pOwnerFrame;
    if (!frame || !::IsWindow(m_bar.m_hWnd))
        return E_FAIL;
    frame->DockControlBar(&m_bar, static_cast<CDockBar*>(nullptr), nullptr);
    frame->RecalcLayout();
    return S_OK;
}

} // namespace strumline
