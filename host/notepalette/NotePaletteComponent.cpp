/*
 * Puts the palette's window into a bar and keeps one record, values_, behind all its controls.
 * Attach registers the window class, creates the window and its controls, then calls Layout and
 * Refresh; Detach takes this down again, and the destructor runs it too. User input travels
 * through WindowProc, OnMessage and OnControl, which change values_, and Refresh then shows the
 * record in the controls, as it does after SetValues. The window finds its object through its user
 * data, so that link is set only once the window exists and is cleared before it is destroyed.
 */
#include "host/notepalette/NotePaletteComponent.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/notepalette/NotePaletteLayout.h"
#include "platform/afx/bars/BarStyles.h"
#include "platform/win32/Windows.h"
#include "platform/win32/resource/Resources.h"

namespace lyra::notepalette {
namespace {

// Counts palettes, class factories and LockServer locks together; DllCanUnloadNow answers S_OK
// only when it is zero.
std::atomic<LONG> gLiveObjects{0};

constexpr const char* kNoteCaptions[7] = {"1", "2", "4", "8", "16", "32", "64"};
constexpr const char* kDynamicCaptions[8] = {"ppp", "pp", "p", "mp", "mf", "f", "ff", "fff"};

// The window class lives as long as this library is loaded: it is
// unregistered when the library unloads, so a later load registers its own
// procedure again instead of finding one that points into the unloaded copy.
class WindowClass {
public:
    // Safe to call from each Attach: after the first success it only answers true, since
    // registering the same name twice would fail. After a failure the next call tries again.
    bool Register() {
        if (!registered_) {
            WNDCLASS wc{};
            // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and a double click
            // could not dock the palette.
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = &NotePaletteComponent::WindowProc;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
            wc.lpszClassName = kWindowClass;
            registered_ = RegisterClass(&wc) != 0;
        }
        return registered_;
    }
    ~WindowClass() {
        if (registered_)
            UnregisterClass(kWindowClass, nullptr);
    }

private:
    bool registered_ = false;
};
WindowClass gWindowClass;

// The edit control's procedure, which the palette's fields are subclassed
// from.
WNDPROC gEditProc = nullptr;

// Gives at most 31 characters, as the buffer keeps room for the terminator, and an empty string if
// the text can't be read.
std::string WindowTextOf(HWND hwnd) {
    char text[32] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

// The field's number, or -1 when it holds none.
int FieldNumber(HWND field) {
    const std::string text = WindowTextOf(field);
    // ES_NUMBER stops typed letters but not pasted ones, so the digits are checked here. The limit
    // of six keeps atoi within int, and since no sign passes, -1 can't be mistaken for a typed
    // number.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::atoi(text.c_str());
}

} // namespace

LONG LiveServerObjects() { return gLiveObjects.load(); }
void AddServerObject() { ++gLiveObjects; }
void ReleaseServerObject() { --gLiveObjects; }

NotePaletteComponent::NotePaletteComponent() { AddServerObject(); }

NotePaletteComponent::~NotePaletteComponent() {
    // The window must be gone before the count drops, because at zero the library may unload and
    // take WindowProc with it.
    Detach();
    ReleaseServerObject();
}

HRESULT NotePaletteComponent::Attach(IUnknown* site, HWND parent) {
    if (hwnd_)
        return E_UNEXPECTED;
    if (!parent || !IsWindow(parent))
        return E_INVALIDARG;
    if (!gWindowClass.Register())
        return E_FAIL;
    const SIZE size = ContentSize(true);
    // The window starts in the horizontal size, 276 x 42 of content and so 280 x 46 with margins.
    // Its user data is still empty while CreateWindowEx runs, so the messages sent meanwhile get
    // default handling, the first WM_SIZE included; that is why Attach calls Layout itself.
    hwnd_ =
        CreateWindowEx(0, kWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, size.cx + 2 * kContentMargin,
                       size.cy + 2 * kContentMargin, parent, nullptr, nullptr, nullptr);
    if (!hwnd_)
        return E_FAIL;
    SetWindowLongPtr(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // site_ is not stored yet, so a failure here lets Detach destroy the window, with the controls
    // made so far, and release no reference that was never taken.
    if (!CreateControls()) {
        Detach();
        return E_FAIL;
    }
    site_ = site;
    // A null site is accepted; the palette then works, but DockAgain does nothing.
    if (site_)
        site_->AddRef();
    Layout();
    Refresh();
    return S_OK;
}

HRESULT NotePaletteComponent::Detach() {
    if (!hwnd_ && !site_)
        return S_FALSE;
    if (hwnd_) {
        const HWND hwnd = hwnd_;
        // Both links are cut before DestroyWindow, which sends messages of its own. WindowProc
        // then finds no object and never calls AddRef on one whose destructor is already running.
        hwnd_ = nullptr;
        SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        // The parent may have destroyed its child windows already; hwnd_ stays set in that case,
        // until Detach is called.
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
    }
    // site_ is cleared before Release, so a call back into the palette from there can't release
    // the site a second time.
    if (IUnknown* site = std::exchange(site_, nullptr))
        site->Release();
    return S_OK;
}

HRESULT NotePaletteComponent::OnFloat() {
    // Only the flag changes here, which lets a double click dock the bar; the controls are
    // rearranged when WM_SIZE arrives.
    floating_ = true;
    return S_OK;
}

HRESULT NotePaletteComponent::OnDock(DWORD barStyle) {
    floating_ = false;
    horizontal_ = (barStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) == 0;
    Layout();
    return S_OK;
}

HRESULT NotePaletteComponent::GetValues(NOTEPALETTE* values) {
    if (!values)
        return E_POINTER;
    *values = values_;
    return S_OK;
}

HRESULT NotePaletteComponent::SetValues(const NOTEPALETTE* values) {
    if (!values)
        return E_POINTER;
    // Stored as it comes, without bringing values into range, so GetValues returns the same bytes.
    // A noteValue of 9, for instance, just leaves all seven note buttons up.
    values_ = *values;
    Refresh();
    return S_OK;
}

HRESULT NotePaletteComponent::GetBarSize(BOOL horizontal, SIZE* size) {
    if (!size)
        return E_POINTER;
    *size = BarSize(horizontal != FALSE);
    return S_OK;
}

HRESULT NotePaletteComponent::SelectDynamic(LONG dynamic) {
    if (dynamic < 0 || dynamic >= static_cast<LONG>(kDynamicVelocity.size()))
        return E_INVALIDARG;
    // A dynamic always brings its velocity along: 5 (f) sets 88. The reverse doesn't hold, as a
    // velocity typed afterwards leaves the dynamic as it was.
    values_.dynamic = static_cast<BYTE>(dynamic);
    values_.velocity = kDynamicVelocity[static_cast<std::size_t>(dynamic)];
    Refresh();
    return S_OK;
}

HRESULT NotePaletteComponent::GetFollowActivation(LONG* follow) {
    if (!follow)
        return E_POINTER;
    *follow = 1;
    return S_OK;
}

bool NotePaletteComponent::CreateControls() {
    const bool japanese = userLanguage() == Language::Japanese;
    const HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    // Controls are made 1 x 1 at the origin, because Layout places them by id; each id made here
    // needs its entry in ControlPlaces.
    auto make = [&](const char* cls, const char* text, DWORD style, int id) {
        const HWND control = CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 1, 1, hwnd_,
                                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        if (control)
            SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        return control != nullptr;
    };
    // WS_GROUP on the first button opens a radio group that lasts until the next control with that
    // style. Creation order therefore matters: the dot button ends the note group, and the gate
    // label ends the dynamics.
    for (int i = 0; i < 7; ++i)
        if (!make("Button", kNoteCaptions[i], BS_AUTORADIOBUTTON | BS_PUSHLIKE | (i == 0 ? WS_GROUP : 0),
                  kFirstNoteButton + i))
            return false;
    if (!make("Button", ".", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_GROUP, kDotButton) ||
        !make("ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_GROUP, kTupletList))
        return false;
    const HWND tuplets = GetDlgItem(hwnd_, kTupletList);
    // "-" has to be item 0 and the numbers must follow without a gap, since the item index is
    // turned into the record's tuplet: "3" is item 1 and tuplet 0, "15" is item 13 and tuplet 12.
    SendMessage(tuplets, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("-"));
    for (int n = 3; n <= 15; ++n)
        SendMessage(tuplets, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(n).c_str()));
    for (int i = 0; i < 8; ++i)
        if (!make("Button", kDynamicCaptions[i], BS_AUTORADIOBUTTON | BS_PUSHLIKE | (i == 0 ? WS_GROUP : 0),
                  kFirstDynamicButton + i))
            return false;
    if (!make("Static", japanese ? "ゲート" : "Gate", SS_RIGHT | SS_CENTERIMAGE | WS_GROUP, kGateLabel) ||
        !make("Edit", "", ES_NUMBER | WS_BORDER | WS_GROUP, kGateEdit) ||
        !make("Static", japanese ? "ベロ" : "Vel", SS_RIGHT | SS_CENTERIMAGE | WS_GROUP, kVelocityLabel) ||
        !make("Edit", "", ES_NUMBER | WS_BORDER | WS_GROUP, kVelocityEdit))
        return false;
    SendMessage(GetDlgItem(hwnd_, kGateEdit), EM_LIMITTEXT, 3, 0);
    SendMessage(GetDlgItem(hwnd_, kVelocityEdit), EM_LIMITTEXT, 3, 0);
    // Enter or Escape in a field hands the focus back.
    for (int id : {kGateEdit, kVelocityEdit}) {
        const HWND field = GetDlgItem(hwnd_, id);
        // Both fields belong to the same window class and so give back the same procedure, which
        // is why one global is enough for them and for further palettes.
        gEditProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NotePaletteComponent::FieldProc)));
    }
    return true;
}

void NotePaletteComponent::Layout() {
    if (!hwnd_)
        return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    // The window's real shape decides, so a bar that resizes the palette gets the matching layout
    // through WM_SIZE alone.
    const bool horizontal = IsHorizontalShape(client.right - client.left, client.bottom - client.top);
    horizontal_ = horizontal;
    for (const ControlPlace& place : ControlPlaces()) {
        const RECT r = horizontal ? place.horizontal : place.vertical;
        MoveWindow(GetDlgItem(hwnd_, place.id), r.left + kContentMargin, r.top + kContentMargin, r.right - r.left,
                   r.bottom - r.top, TRUE);
    }
}

void NotePaletteComponent::Refresh() {
    if (!hwnd_)
        return;
    // SetWindowText raises EN_CHANGE at once. Without this flag TakeField would read the text back
    // and clamp it, turning a velocity of 0 given by SetValues into 1.
    refreshing_ = true;
    for (int i = 0; i < 7; ++i)
        SendMessage(GetDlgItem(hwnd_, kFirstNoteButton + i), BM_SETCHECK,
                    values_.noteValue == i ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessage(GetDlgItem(hwnd_, kDotButton), BM_SETCHECK, values_.dotted != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    // The dot wins over a tuplet, as the note length counts it.
    const int tupletItem = values_.dotted == 0 && values_.tuplet <= 12 ? values_.tuplet + 1 : 0;
    // Item 0, "-", stands for no tuplet, for a dotted note and for a tuplet above 12, which the
    // list doesn't offer.
    SendMessage(GetDlgItem(hwnd_, kTupletList), CB_SETCURSEL, static_cast<WPARAM>(tupletItem), 0);
    for (int i = 0; i < 8; ++i)
        SendMessage(GetDlgItem(hwnd_, kFirstDynamicButton + i), BM_SETCHECK,
                    values_.dynamic == i ? BST_CHECKED : BST_UNCHECKED, 0);
    SetWindowText(GetDlgItem(hwnd_, kGateEdit), std::to_string(values_.gate).c_str());
    SetWindowText(GetDlgItem(hwnd_, kVelocityEdit), std::to_string(values_.velocity).c_str());
    refreshing_ = false;
}

void NotePaletteComponent::OnControl(int id, int code) {
    if (id >= kFirstNoteButton && id < kFirstNoteButton + 7 && code == BN_CLICKED) {
        values_.noteValue = static_cast<BYTE>(id - kFirstNoteButton);
    } else if (id == kDotButton && code == BN_CLICKED) {
        // Toggled from the record, not from the button's own state, which Refresh sets afterwards.
        // Dot and tuplet exclude each other here: switching the dot on clears the tuplet, and
        // picking a number below clears the dot.
        values_.dotted = values_.dotted != 0 ? 0 : 1;
        if (values_.dotted)
            values_.tuplet = NOTEPALETTE_NO_TUPLET;
    } else if (id == kTupletList && code == CBN_CLOSEUP) {
        ReturnFocus();
        return;
    } else if (id == kTupletList && code == CBN_SELCHANGE) {
        const LRESULT item = SendMessage(GetDlgItem(hwnd_, kTupletList), CB_GETCURSEL, 0, 0);
        // CB_ERR is negative, so a list without a selection counts as "-".
        if (item <= 0) {
            values_.tuplet = NOTEPALETTE_NO_TUPLET;
        } else {
            values_.tuplet = static_cast<BYTE>(item - 1);
            values_.dotted = 0;
        }
    } else if (id >= kFirstDynamicButton && id < kFirstDynamicButton + 8 && code == BN_CLICKED) {
        SelectDynamic(id - kFirstDynamicButton);
    } else if ((id == kGateEdit || id == kVelocityEdit) && code == EN_CHANGE) {
        // No Refresh while the user types, as it would rewrite the text under the caret. A gate
        // typed as 300 is stored as 200 at once, but the field shows 300 until it loses the focus.
        if (!refreshing_)
            TakeField(id);
        return;
    } else if ((id == kGateEdit || id == kVelocityEdit) && code == EN_KILLFOCUS) {
        Refresh(); // the field shows the value it gave, brought into range
        return;
    } else {
        return;
    }
    Refresh();
    if (code == BN_CLICKED)
        ReturnFocus();
}

void NotePaletteComponent::TakeField(int id) {
    const int number = FieldNumber(GetDlgItem(hwnd_, id));
    // An empty or unreadable field keeps the last value, so a field cleared and then left shows
    // its old number again.
    if (number < 0)
        return;
    if (id == kGateEdit)
        values_.gate = static_cast<BYTE>(std::clamp(number, kMinGate, kMaxGate));
    else
        values_.velocity = static_cast<BYTE>(std::clamp(number, kMinVelocity, kMaxVelocity));
}

void NotePaletteComponent::ReturnFocus() {
    // Acts only when the focus is on one of the palette's controls, so it never pulls the focus
    // from another window. Leaving a field this way also raises EN_KILLFOCUS, which shows the
    // stored value.
    if (hwnd_ && GetFocus() != nullptr && IsChild(hwnd_, GetFocus()))
        SetFocus(GetParent(hwnd_));
}

void NotePaletteComponent::DockAgain() {
    if (!site_ || !floating_)
        return;
    INotePaletteSite* dock = nullptr;
    // Docking is optional for a site: one that doesn't answer for INotePaletteSite is left alone.
    if (site_->QueryInterface(IID_INotePaletteSite, reinterpret_cast<void**>(&dock)) == S_OK && dock) {
        dock->DockBar();
        dock->Release();
    }
}

LRESULT NotePaletteComponent::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        OnControl(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_SIZE:
        Layout();
        return 0;
    case WM_LBUTTONDBLCLK:
        // A double click on the palette's own background docks a floating
        // palette again, as a double click on its frame's caption would.
        DockAgain();
        return 0;
    default:
        return DefWindowProc(hwnd_, message, wParam, lParam);
    }
}

LRESULT CALLBACK NotePaletteComponent::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<NotePaletteComponent*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (!self || self->hwnd_ != hwnd)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // Hold the object while it handles the message: a handler may call the
    // site, which may release it.
    self->AddRef();
    const LRESULT result = self->OnMessage(message, wParam, lParam);
    // This may be the last reference and destroy the object, so nothing after it may touch self;
    // the result is already in a local.
    self->Release();
    return result;
}

LRESULT CALLBACK NotePaletteComponent::FieldProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        // The parent's user data is zero once Detach has begun, and the key then goes to the edit
        // control like any other.
        auto* self = reinterpret_cast<NotePaletteComponent*>(GetWindowLongPtr(GetParent(hwnd), GWLP_USERDATA));
        if (self) {
            self->ReturnFocus();
            return 0;
        }
    }
    // Every message, the field's destruction included, goes on to the edit
    // control's own procedure, whether or not the palette is still there.
    return CallWindowProc(gEditProc, hwnd, message, wParam, lParam);
}

} // namespace lyra::notepalette
