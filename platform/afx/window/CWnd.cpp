/*
 * Ties window handles to C++ objects and turns window messages into calls on them. AfxWndProc
 * finds the object in a per-thread map, AfxCallWndProc records the message and stops exceptions,
 * and WindowProc tries OnWndMsg before falling back to the window's earlier procedure or the
 * system's. A new window gets its object from a hook during CreateEx, so the object already sees
 * messages sent while the window is being made. WM_NCDESTROY ends the link and calls
 * PostNcDestroy, where an object may delete itself. Map and current message are per thread, so an
 * object is found only on the thread that attached it.
 */
#include "platform/afx/window/CWnd.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include "platform/afx/CException.h"
#include "platform/afx/controls/CImageList.h"
#include "platform/afx/gdi/CDC.h"
#include "platform/afx/menu/CMenu.h"
#include "platform/afx/window/CCmdUI.h"
#include "platform/afx/window/CreationHook.h"
#include "platform/afx/window/HandleMap.h"
#include "platform/win32/ExceptionBarrier.h"
#include "platform/win32/WinControls.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {

using WindowMap = lyra::afx::HandleMap<HWND, CWnd>;

// The traits tell the map how to handle temporary objects: make a plain CWnd that borrows the
// handle, make it forget the handle, and ask whether a handle still names a window.
WindowMap& windowMap() {
    static const WindowMap::Traits traits{
        [](HWND h) {
            auto wnd = std::make_unique<CWnd>();
            wnd->m_hWnd = h;
            return wnd;
        },
        [](CWnd& wnd) { wnd.m_hWnd = nullptr; },
        [](HWND h) { return ::IsWindow(h) != FALSE; },
    };
    return WindowMap::forThread(traits);
}

// What the calling thread's windows share: the message now being handled
// (for Default and ReflectLastMsg) and the window being created.
struct ThreadState {
    // Holds the innermost message when handlers nest; CurrentMessage saves and restores it.
    MSG current{};
    // Object still waiting for its window. The hook sets it to null on attaching, so null after
    // CreateWindowEx means that the attach took place.
    CWnd* creating = nullptr;
    HHOOK creationHook = nullptr;
    // Counts nested creations, so that the hook is installed by the outermost one and removed when
    // that one ends.
    int creationDepth = 0;
};
thread_local ThreadState t_state;

// Button messages and codes the command-update items use.
constexpr UINT kGetCheck = 0x00F0; // BM_GETCHECK
constexpr UINT kSetCheck = 0x00F1; // BM_SETCHECK

// A command's state as its update handler leaves it, for commands from menus
// and accelerators: a disabled command is not carried out.
class CTestCmdUI : public CCmdUI {
public:
    // Only records the handler's answer; there is no menu item or control to change when a command
    // arrives from an accelerator.
    void Enable(BOOL bOn) override {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
    // Starts as TRUE so that a command without an update handler counts as enabled.
    BOOL m_bEnabled = TRUE;
};

// What the window procedure answers for a message whose handler threw: a
// failed creation, else 0.
LRESULT failedMessageResult(UINT message) { return message == WM_CREATE ? -1 : 0; }

// The text starts empty, so an exception that supplies no message prints its class name alone,
// without the colon.
void reportStoppedException(const CException* e) {
    char text[256] = "";
    e->GetErrorMessage(text, sizeof text);
    std::fprintf(stderr, "lyra: %s stopped in a window procedure%s%s\n", e->GetRuntimeClass()->m_lpszClassName,
                 text[0] ? ": " : "", text);
}

// The thread's current message while a class-library window handles one.
class CurrentMessage {
public:
    // A handler that sends a message re-enters the window procedure and replaces the current
    // message. Keeping the previous one here lets Default still replay the right message once the
    // inner call returns.
    CurrentMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) : previous_(t_state.current) {
        // Time and point stay zero; code that reads the current message can rely on the window,
        // the message and its two parameters only.
        t_state.current = MSG{hWnd, message, wParam, lParam, 0, {0, 0}};
    }
    ~CurrentMessage() { t_state.current = previous_; }
    CurrentMessage(const CurrentMessage&) = delete;
    CurrentMessage& operator=(const CurrentMessage&) = delete;

private:
    MSG previous_;
};

// Detaches the window's object once its window is gone and lets it end.
void finishNcDestroy(HWND hWnd) {
    CWnd* wnd = windowMap().lookupPermanent(hWnd);
    if (!wnd)
        return;
    // Detaching comes first: PostNcDestroy may delete the object, and the destructor must then
    // find no handle to destroy.
    wnd->Detach();
    wnd->PostNcDestroy();
}

// Tells whether a control is a button that changes its own check mark. The dialog code is asked
// first because the low four style bits name a button type only for buttons; a style of 0x50010003
// gives type 3, an automatic check box.
bool isAutoButton(HWND hWnd) {
    if (!(::SendMessage(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON))
        return false;
    const DWORD type = static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_STYLE)) & 0x0F;
    return type == 0x03 || type == 0x06 || type == 0x09; // BS_AUTOCHECKBOX, BS_AUTO3STATE, BS_AUTORADIOBUTTON
}

// The permanent menu, within menu or its sub-menus, that holds item id.
CMenu* findMenuHolding(HMENU menu, UINT id) {
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            if (CMenu* found = findMenuHolding(sub, id))
                return found;
        } else if (::GetMenuItemID(menu, i) == id) {
            return CMenu::FromHandlePermanent(menu);
        }
    }
    return nullptr;
}

} // namespace

namespace lyra::afx {

// Makes wnd the object that the next unknown window on this thread will be attached to. When a
// window creates a child while it is itself being created, the depth goes from 1 to 2 and the hook
// already installed serves both.
CreationHook::CreationHook(CWnd* wnd) : previous_(t_state.creating) {
    if (t_state.creationDepth++ == 0)
        t_state.creationHook = ::SetWindowsHookEx(WH_CALLWNDPROC, &CreationHook::proc, nullptr, 0);
    t_state.creating = wnd;
}

// Puts the outer creation's object back even when no window came, so a failed creation cannot
// leave its object waiting for some later window.
CreationHook::~CreationHook() {
    t_state.creating = previous_;
    if (--t_state.creationDepth == 0) {
        ::UnhookWindowsHookEx(t_state.creationHook);
        t_state.creationHook = nullptr;
    }
}

// Meaningful only while a CreationHook is alive: true means that no window has been attached to
// its object yet.
bool CreationHook::pending() { return t_state.creating != nullptr; }

// Runs before a sent message reaches its window procedure. The first message to a window without a
// permanent object is taken to belong to the window being created; that window is attached and
// gets AfxWndProc as its procedure. Messages to windows already known pass through untouched.
LRESULT CreationHook::proc(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && t_state.creating && !windowMap().lookupPermanent(message->hwnd)) {
        CWnd* wnd = t_state.creating;
        // Cleared before the calls below, because PreSubclassWindow may send messages or make
        // windows, and those must not be attached to the same object.
        t_state.creating = nullptr;
        wnd->Attach(message->hwnd);
        wnd->PreSubclassWindow();
        auto old = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(message->hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
        // A class from AfxRegisterWndClass has AfxWndProc already. Storing it as the earlier
        // procedure would make DefWindowProc call back into AfxWndProc without end.
        if (old != &AfxWndProc)
            wnd->m_pfnSuper = old;
    }
    return ::CallNextHookEx(t_state.creationHook, code, wParam, lParam);
}

} // namespace lyra::afx

// ---- the window procedure ------------------------------------------------------

LRESULT AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // A window of a class-library class can get messages before its object is attached or after it
    // was detached; those take the system's default handling.
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (!wnd)
        return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(wnd, hWnd, nMsg, wParam, lParam);
}

// The object may delete itself while it handles the message, so after WindowProc only hWnd, nMsg
// and the locals are used, not pWnd.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    AFX_MANAGE_STATE(pWnd->m_pModuleState);
    bool completed = false;
    LRESULT result = 0;
    {
        // The scope ends before the clean-up below, so the previous message is current again by
        // then.
        CurrentMessage current(hWnd, nMsg, wParam, lParam);
        result = lyra::guardResult(failedMessageResult(nMsg), [&] {
            try {
                const LRESULT answer = pWnd->WindowProc(nMsg, wParam, lParam);
                // Reached only when WindowProc returns normally; any exception leaves the flag
                // false, which the WM_PAINT step below depends on.
                completed = true;
                return answer;
            } catch (CException* e) {
                reportStoppedException(e);
                e->Delete();
                return failedMessageResult(nMsg);
            }
        });
    }
    // A paint that failed is still validated, so WM_PAINT does not come
    // straight back.
    if (!completed && nMsg == WM_PAINT)
        ::ValidateRect(hWnd, nullptr);
    // A class whose WM_NCDESTROY handler did not reach CWnd's still lets go
    // of its window.
    if (nMsg == WM_NCDESTROY)
        finishNcDestroy(hWnd);
    return result;
}

// Points into the thread's state, so the contents change with the next message handled. A caller
// that needs the message later has to copy it.
const MSG* AfxGetCurrentMessage() { return &t_state.current; }

// Builds the class name from the four parameters, so equal parameters share one registered class.
// Style 0xB, for instance, gives a name starting with "Afx:b:" followed by the three handles.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    static std::mutex lock;
    static std::set<std::string> names;
    char name[96];
    std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor),
                  static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    // Held across the lookup and the registration, so two threads asking for the same class cannot
    // both find it absent and register it.
    std::lock_guard<std::mutex> hold(lock);
    // Elements of a std::set do not move when others are inserted, so the returned pointer stays
    // valid while the static set lives. Inserting a name already there gives back the first copy.
    const std::string& kept = *names.insert(name).first;
    WNDCLASS existing{};
    if (!::GetClassInfo(AfxGetInstanceHandle(), kept.c_str(), &existing)) {
        WNDCLASS wc{};
        wc.style = nClassStyle;
        wc.lpfnWndProc = &AfxWndProc;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hIcon = hIcon;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.lpszClassName = kept.c_str();
        ::RegisterClass(&wc);
    }
    return kept.c_str();
}

// ---- the object and its handle --------------------------------------------------------

CWnd::CWnd() = default;

// Only the object the map holds for the handle destroys the window; a temporary object merely
// borrows its handle. By now the derived part is gone, so derived overrides no longer run for the
// messages of this destruction. Classes that need them must destroy the window earlier.
CWnd::~CWnd() {
    if (m_hWnd && windowMap().lookupPermanent(m_hWnd) == this)
        DestroyWindow();
    // Still attached here means that the window was not destroyed. Detaching keeps the map from
    // holding a pointer to a dead object.
    if (m_hWnd && windowMap().lookupPermanent(m_hWnd) == this)
        Detach();
}

CWnd* CWnd::FromHandle(HWND hWnd) { return windowMap().fromHandle(hWnd); }
// Makes no temporary object, so a null answer tells that the handle does not belong to an object
// attached on this thread.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return hWnd ? windowMap().lookupPermanent(hWnd) : nullptr; }
void CWnd::DeleteTempMap() {
    // Temporary objects that FromHandle gave out end here, so such a pointer must not be stored
    // beyond the handling of a message.
    windowMap().deleteTemporaries();
    CMenu::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CImageList::DeleteTempMap();
}

// Keeps one permanent object per handle: a handle that already has one is refused and m_hWnd stays
// null. The window procedure is not changed, so messages reach the object only if the window
// already uses AfxWndProc or is subclassed.
BOOL CWnd::Attach(HWND hWndNew) {
    ASSERT(m_hWnd == nullptr);
    if (!hWndNew || windowMap().lookupPermanent(hWndNew))
        return FALSE;
    m_hWnd = hWndNew;
    windowMap().setPermanent(hWndNew, this);
    return TRUE;
}

// Gives up the handle without destroying the window. The map entry is removed only when it names
// this object, so a temporary object cannot drop the permanent object of the same window.
HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (hWnd && windowMap().lookupPermanent(hWnd) == this)
        windowMap().removePermanent(hWnd);
    m_hWnd = nullptr;
    return hWnd;
}

// Attaches before replacing the procedure, because AfxWndProc must find the object from the first
// message on. PreSubclassWindow still runs with the old procedure in place.
BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!::IsWindow(hWnd) || !Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    auto old =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (old != &AfxWndProc)
        m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    ASSERT(pParent != nullptr);
    HWND item = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return item ? SubclassWindow(item) : FALSE;
}

// The old procedure goes back before the object lets go; in between, no message meets AfxWndProc
// without an object. With no stored procedure the window keeps the one it has. The window itself
// lives on, and the caller gets its handle.
HWND CWnd::UnsubclassWindow() {
    if (m_pfnSuper) {
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        m_pfnSuper = nullptr;
    }
    return Detach();
}

void CWnd::PreSubclassWindow() {}

// ---- creation and destruction --------------------------------------------------------------

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    ASSERT(m_hWnd == nullptr);
    // CREATESTRUCT lists its fields in the reverse order of CreateWindowEx's parameters, so height
    // stands before width and y before x.
    CREATESTRUCT cs{lpParam, AfxGetInstanceHandle(),     nIDorHMenu,     hWndParent,    nHeight,  nWidth, y,
                    x,       static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
    // An override may change any field, and the window is made from cs alone. On refusal
    // PostNcDestroy runs, as it would after a destroyed window, so an object that deletes itself
    // there is gone when CreateEx returns FALSE.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    HWND hWnd = nullptr;
    bool attached = false;
    {
        lyra::afx::CreationHook hook(this);
        hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
        // Asked inside the block, because the hook's destructor restores the outer creation's
        // object and the answer would then be about that one. An unknown class name leaves this
        // false; an OnCreate that answers -1 leaves it true.
        attached = !lyra::afx::CreationHook::pending();
    }
    // A window that was attached and then failed has had its WM_NCDESTROY,
    // and with it PostNcDestroy: the object may be gone.
    if (!hWnd && !attached)
        PostNcDestroy();
    // Uses the local handle, since the object may no longer exist.
    return hWnd != nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    // Width and height come from the edges: a rectangle of 10, 20, 110, 70 gives 100 by 50. The id
    // travels in the menu parameter, which is where a child window takes its id from.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
    // The creation context goes in as the creation parameter, so WM_CREATE handlers find it in
    // lpCreateParams.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

// A null class name gets a class that redraws on any size change and reports double clicks.
// Overrides that still want this default have to call it.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    // Copied because the object may delete itself during WM_NCDESTROY; nothing after the system
    // call touches a member.
    HWND hWnd = m_hWnd;
    if (!hWnd)
        return FALSE;
    const BOOL destroyed = ::DestroyWindow(hWnd);
    // A window attached without its procedure never told its object; the
    // object is still in the map exactly when it was not deleted.
    if (CWnd* still = windowMap().lookupPermanent(hWnd); still && !::IsWindow(hWnd))
        still->Detach();
    return destroyed;
}

void CWnd::PostNcDestroy() {}

void CWnd::OnFinalRelease() {
    // With a window, the end goes through WM_NCDESTROY, which calls PostNcDestroy; calling it here
    // as well would end the object twice.
    if (m_hWnd)
        DestroyWindow();
    else
        PostNcDestroy();
}

// ---- dispatch ------------------------------------------------------------------------------

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The answer is kept in a local because a handler may end the object; after OnWndMsg returns
    // TRUE no member is used.
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

// Commands and notifications are routed by control id and code, other messages by the message map.
// FALSE means nobody took the message and WindowProc must give it default handling; pResult is
// then left unchanged.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        result = 1;
    } else if (message == WM_NOTIFY) {
        if (!lParam || !OnNotify(wParam, lParam, &result))
            return FALSE;
    } else {
        const AFX_MSGMAP_ENTRY* entry = lyra::afx::findMessageEntry(GetMessageMap(), message);
        if (!entry)
            return FALSE;
        AFX_MSGCALL call{message, wParam, lParam, 0, nullptr, 0};
        entry->pfn(this, call); // may end the object (WM_NCDESTROY)
        // call is a local, so its result can be read even when the handler ended the object.
        result = call.result;
    }
    if (pResult)
        *pResult = result;
    return TRUE;
}

// A subclassed window goes on to the procedure it had before, which is how a system control keeps
// its own behaviour under a CWnd.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Replays the current message with its original parameters, so values a handler changed before
// calling its base class have no effect here. It belongs inside a message handler; elsewhere it
// would replay whatever message is current.
LRESULT CWnd::Default() {
    const MSG& m = t_state.current;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

// A null control handle means a menu or an accelerator. With a control, the high word is its
// notification code: a wParam of 0x030003E9 routes id 1001 with code 0x0300, but only after the
// control's own object has been offered the message.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (!control) {
        if (id == 0)
            return FALSE;
        CTestCmdUI state;
        state.m_nID = id;
        // The update handler runs first because an accelerator can fire for a command whose menu
        // item was never shown and greyed.
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE; // a disabled command is taken and dropped
        // The high word tells a menu from an accelerator here; both are routed under the same
        // code.
        code = CN_COMMAND;
    } else if (CWnd* child = FromHandlePermanent(control);
               child && child->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) {
        return TRUE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    HWND control = header->hwndFrom;
    if (CWnd* child = FromHandlePermanent(control); child && child->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
    // The id is taken from the sending window when there is one, and from the header otherwise.
    const UINT id = control ? static_cast<UINT>(::GetDlgCtrlID(control)) : static_cast<UINT>(header->idFrom);
    AFX_NOTIFY notify{pResult, header};
    // The code is cut to 16 bits and WM_NOTIFY goes into the high word, which keeps notifications
    // apart from command codes. A code of -2 becomes 0x004EFFFE.
    return OnCmdMsg(id, MAKELONG(static_cast<WORD>(header->code), WM_NOTIFY), &notify, nullptr);
}

// Called by the parent on the control's object. TRUE means the control dealt with its own
// notification, and the parent then skips its handlers.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Offers a parent's message to the control's own message map. WM_REFLECT_BASE is added so that the
// control can tell a reflected message from one sent to it directly.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Callers with no use for the answer, such as OnCommand, pass null; the local gives handlers a
    // place to write.
    LRESULT ignored = 0;
    if (!pResult)
        pResult = &ignored;
    switch (message) {
    case WM_COMMAND:
        // Id 0 is used because the control looks in its own map, where its id as a child does not
        // matter.
        if (!OnCmdMsg(0, MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr))
            return FALSE;
        *pResult = 1;
        return TRUE;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify{pResult, header};
        return OnCmdMsg(0, MAKELONG(static_cast<WORD>(header->code), WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    default:
        return FALSE;
    }
}

// Hands the message now being handled to the child's object, so it has to be called from that
// message's handler. FALSE when the child has no permanent object.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    CWnd* child = FromHandlePermanent(hWndChild);
    if (!child)
        return FALSE;
    const MSG& m = t_state.current;
    return child->OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

// FALSE lets the message go on to translation and dispatch; an override answers TRUE once it has
// used the message up.
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Asks the target window first, then each parent in turn, until one answers TRUE. Windows without
// a permanent object are passed over, and hWndStop is itself asked before the walk ends.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        if (CWnd* wnd = FromHandlePermanent(hWnd); wnd && wnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    // One item serves all the children; DoUpdate clears its enable flag before each use, so one
    // control's answer does not carry over to the next.
    CCmdUI state;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        state.m_nID = static_cast<UINT>(::GetDlgCtrlID(child));
        if (state.m_nID == 0)
            continue;
        // FromHandle also gives an object for controls that have none of their own, so plain
        // dialog controls can be enabled and checked too.
        state.m_pOther = FromHandle(child);
        // A control that answers its own update handler is done.
        if (CWnd* own = FromHandlePermanent(child);
            own && own->OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        // Automatic check boxes and radio buttons work without a handler.
        state.DoUpdate(pTarget, bDisableIfNoHndler && !isAutoButton(child));
    }
}

// ---- the window's state ----------------------------------------------------------------

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }

namespace {

// Bits are removed before others are added, so a bit named in both ends up set. Removing
// 0x10000000 and adding 0x00010000 turns 0x50000000 into 0x40010000. FALSE means nothing changed
// and no repositioning was done.
BOOL modifyStyle(HWND hWnd, int index, DWORD remove, DWORD add, UINT flags) {
    const auto style = static_cast<DWORD>(::GetWindowLongPtr(hWnd, index));
    const DWORD changed = (style & ~remove) | add;
    if (style == changed)
        return FALSE;
    ::SetWindowLongPtr(hWnd, index, static_cast<LONG_PTR>(changed));
    // The flags go to SetWindowPos with size, position and order held fixed; SWP_FRAMECHANGED, for
    // example, makes a new border style take effect.
    if (flags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

} // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return modifyStyle(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return modifyStyle(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
// Answers the previous id.
int CWnd::SetDlgCtrlID(int nID) { return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWLP_ID, nID)); }

void CWnd::SetWindowText(LPCSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }
int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}
void CWnd::GetWindowText(CString& rString) const {
    // The length excludes the terminator, hence the extra one in the count below: "Save" has
    // length 4 and needs 5 characters.
    const int length = ::GetWindowTextLength(m_hWnd);
    ::GetWindowText(m_hWnd, rString.GetBuffer(length), length + 1);
    // Sets the string's length from its terminator, because the reported length can be larger than
    // the text copied.
    rString.ReleaseBuffer();
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}
CFont* CWnd::GetFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
}

// ---- geometry -----------------------------------------------------------------------------

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}
// A null pWndInsertAfter means the top of the order, so callers that want the order left alone
// must pass SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
// A RECT is laid out as two points, so a count of 2 converts both corners in one call. The null
// window stands for the screen.
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
}
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

// ---- showing, painting ---------------------------------------------------------------------

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, HRGN hrgnUpdate, UINT flags) {
    return ::RedrawWindow(m_hWnd, lpRectUpdate, hrgnUpdate, flags);
}
// Turning redraw back on does not repaint what changed meanwhile; the caller invalidates the
// window for that.
void CWnd::SetRedraw(BOOL bRedraw) { ::SendMessage(m_hWnd, WM_SETREDRAW, static_cast<WPARAM>(bRedraw), 0); }
// Each context obtained here has to go back through ReleaseDC on the same window.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* pDC) { return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }
CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint) { return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint)); }
void CWnd::EndPaint(LPPAINTSTRUCT lpPaint) { ::EndPaint(m_hWnd, lpPaint); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

// ---- focus, capture, activation --------------------------------------------------------------

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
// Like SetFocus and SetActiveWindow, answers the window that held the role before, not this one.
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }

// ---- the tree ---------------------------------------------------------------------------------

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
    return FromHandle(::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : nullptr));
}
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
// Climbs parents but not owners: an owned dialog is its own top-level window.
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
CWnd* CWnd::GetNextWindow(UINT nFlag) const { return FromHandle(::GetNextWindow(m_hWnd, nFlag)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
// True for descendants at any depth, but not for the window itself.
BOOL CWnd::IsChild(const CWnd* pWnd) const { return pWnd && ::IsChild(m_hWnd, pWnd->m_hWnd); }
CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }

// ---- messages to the window --------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}

namespace {

// A child gets the message before its own children do. The next sibling is read from the child
// after the send, so a handler must not destroy the window it is called for.
void sendToDescendants(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, bool deep) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::SendMessage(child, message, wParam, lParam);
        if (deep)
            sendToDescendants(child, message, wParam, lParam, deep);
    }
}

} // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
    sendToDescendants(m_hWnd, message, wParam, lParam, bDeep != FALSE);
}
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

// ---- menus --------------------------------------------------------------------------------------

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr); }
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }

// ---- dialog items ------------------------------------------------------------------------------

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString) { ::SetDlgItemText(m_hWnd, nID, lpszString); }
int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const {
    return static_cast<int>(::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount));
}
int CWnd::GetDlgItemText(int nID, CString& rString) const {
    // Emptied first, so a missing control gives an empty string and length 0.
    rString.Empty();
    if (HWND item = ::GetDlgItem(m_hWnd, nID))
        FromHandle(item)->GetWindowText(rString);
    return rString.GetLength();
}

// Reads optional blanks, a minus sign if bSigned, digits and trailing blanks; anything else fails.
// Failure answers 0, so only lpTrans tells it from a real 0.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    if (lpTrans)
        *lpTrans = FALSE;
    CString text;
    if (!::GetDlgItem(m_hWnd, nID))
        return 0;
    GetDlgItemText(nID, text);
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (bSigned && *p == '-') {
        negative = true;
        ++p;
    }
    // Also refuses an empty text, a lone minus sign, and a minus sign when bSigned is off.
    if (*p < '0' || *p > '9')
        return 0;
    unsigned long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + static_cast<unsigned>(*p - '0');
        // Checked after every digit, so the 64-bit value cannot overflow however long the text is.
        if (value > 0xFFFFFFFFull)
            return 0;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p != '\0')
        return 0;
    // The negative range reaches one further: "-2147483648" is accepted while "2147483648" is
    // refused when signed.
    if (bSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull))
        return 0;
    if (lpTrans)
        *lpTrans = TRUE;
    // Negated in 64 bits, because 2147483648 has no negative in an unsigned type; "-5" comes back
    // as 0xFFFFFFFB.
    return negative ? static_cast<UINT>(-static_cast<long long>(value)) : static_cast<UINT>(value);
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    // The longest text, "-2147483648", takes 12 characters with its terminator.
    char text[16];
    if (bSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(nValue));
    else
        std::snprintf(text, sizeof text, "%u", nValue);
    SetDlgItemText(nID, text);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { SendDlgItemMessage(nIDButton, kSetCheck, nCheck, 0); }
UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    return static_cast<UINT>(SendDlgItemMessage(nIDButton, kGetCheck, 0, 0));
}
// Sends to every id in the range, so a group needs consecutive ids. If nIDCheckButton lies outside
// it, the whole group ends up unchecked.
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        CheckDlgButton(id, id == nIDCheckButton ? 1 : 0);
}
// Answers the first checked id, or 0 when none is checked, so 0 cannot serve as a button's id
// here.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (IsDlgButtonChecked(id))
            return id;
    return 0;
}

// ---- default handlers ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// This and the other handlers that just call Default leave their parameters unnamed, because the
// stored message is what gets replayed.
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return static_cast<BOOL>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() {
    // Default needs the object still attached, for its handle and earlier procedure, so the link
    // is cut only afterwards, through this copy of the handle.
    HWND hWnd = m_hWnd;
    Default();
    finishNcDestroy(hWnd); // the object may be gone after this
}
void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnSettingChange(UINT, LPCSTR) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }

// A scroll bar control's message carries its handle in lParam, and the control's object is offered
// it first. Messages of the window's own bar arrive with a null pScrollBar and go straight to
// Default.
void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
    const MSG& m = t_state.current;
    if (pScrollBar && ReflectLastMsg(reinterpret_cast<HWND>(m.lParam)))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
    const MSG& m = t_state.current;
    if (pScrollBar && ReflectLastMsg(reinterpret_cast<HWND>(m.lParam)))
        return;
    Default();
}

void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (lpDrawItemStruct->CtlType == ODT_MENU) {
        // For a menu item, hwndItem holds the menu's handle instead of a window's. Only a menu
        // with a permanent object can draw its items.
        if (CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem))) {
            menu->DrawItem(lpDrawItemStruct);
            return;
        }
    } else if (CWnd* control = FromHandlePermanent(lpDrawItemStruct->hwndItem);
               control && control->OnChildNotify(WM_DRAWITEM, static_cast<WPARAM>(nIDCtl),
                                                 reinterpret_cast<LPARAM>(lpDrawItemStruct), nullptr)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (lpMeasureItemStruct->CtlType == ODT_MENU) {
        // Unlike the drawing structure, this one names neither menu nor control window. The menu
        // is therefore searched for by item id from the window's menu bar, and the control by its
        // id; items of a menu outside the bar fall through to Default.
        if (HMENU bar = ::GetMenu(m_hWnd)) {
            if (CMenu* menu = findMenuHolding(bar, lpMeasureItemStruct->itemID)) {
                menu->MeasureItem(lpMeasureItemStruct);
                return;
            }
        }
    } else if (CWnd* control = FromHandlePermanent(::GetDlgItem(m_hWnd, nIDCtl));
               control && control->OnChildNotify(WM_MEASUREITEM, static_cast<WPARAM>(nIDCtl),
                                                 reinterpret_cast<LPARAM>(lpMeasureItemStruct), nullptr)) {
        return;
    }
    Default();
}

void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
// The answer tells the dialog manager which keys the control wants and whether it is a button,
// which isAutoButton also asks for.
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
