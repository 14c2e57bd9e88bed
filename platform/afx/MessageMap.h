#pragma once
// Message maps: which member function of a command target answers which
// window message, command or notification.
//
// In the class:
//     DECLARE_MESSAGE_MAP()
// In its source file:
//     BEGIN_MESSAGE_MAP(CPbVw, CFormView)
//         ON_WM_DESTROY()                        // void OnDestroy()
//         ON_BN_CLICKED(1520, OnReset)           // void OnReset()
//         ON_UPDATE_COMMAND_UI(1523, OnUpdateMinus)
//         ON_MESSAGE(WM_USER + 80, OnQueue)      // LRESULT OnQueue(WPARAM, LPARAM)
//     END_MESSAGE_MAP()
//
// A map is a table of entries; each entry names what it answers (message,
// notification code, id range) and a capture-less lambda that calls the
// handler with the message's parameters unpacked. BEGIN_MESSAGE_MAP opens
// the class's static GetThisMessageMap(), which defines the table and the
// link to the base class's map, and declares ThisClass for the entries. A
// lookup searches the class's own entries first, then its base's, so a
// derived class overrides a base entry by listing the same message.
// Handlers are ordinary member functions and may be protected.

#include "platform/win32/WinUser.h"

class CCmdTarget;
class CCmdUI;

// Marks a message handler in a class declaration; it has no effect.
#define afx_msg

// Command codes of CCmdTarget::OnCmdMsg.
constexpr int CN_COMMAND = 0;                  // the command itself (also BN_CLICKED)
constexpr int CN_UPDATE_COMMAND_UI = -1;       // pExtra is the CCmdUI to update
constexpr UINT WM_REFLECT_BASE = 0xBC00;       // a parent's message reflected to its child control
constexpr UINT kAfxRegisteredMessage = 0xC000; // entry whose number is in pnRegistered

// What a handler caller gets: the message, and for commands and
// notifications the id and the extra argument; it leaves the window
// procedure's answer in result.
struct AFX_MSGCALL {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;
    void* pExtra; // CN_UPDATE_COMMAND_UI: CCmdUI*; WM_NOTIFY: AFX_NOTIFY*
    LRESULT result;
};

// Calls the handler; answers FALSE only when an _EX handler declined.
using AFX_PMSG = BOOL (*)(CCmdTarget* target, AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;            // window message; WM_COMMAND or WM_NOTIFY, + WM_REFLECT_BASE when reflected
    UINT nCode;               // notification code, CN_COMMAND or CN_UPDATE_COMMAND_UI (compared as 16 bits)
    UINT nID;                 // first id of the range
    UINT nLastID;             // last id of the range
    const UINT* pnRegistered; // ON_REGISTERED_MESSAGE: where the message number is kept
    AFX_PMSG pfn;             // null ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)(); // null for CCmdTarget
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// What a WM_NOTIFY handler gets through pExtra.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Filled by OnCmdMsg instead of calling the handler: whether, and where, a
// handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP* GetThisMessageMap();                                                                      \
    const AFX_MSGMAP* GetMessageMap() const override;                                                                  \
                                                                                                                       \
public:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }                                  \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                                                  \
        using ThisClass = theClass;                                                                                    \
        using TheBaseClass = baseClass;                                                                                \
        static constexpr AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                              \
    { 0, 0, 0, 0, nullptr, nullptr }                                                                                   \
    }                                                                                                                  \
    ;                                                                                                                  \
    static constexpr AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};                  \
    return &messageMap;                                                                                                \
    }

// One entry for a window message: `self` is the target as ThisClass, `c` the
// AFX_MSGCALL; the statement calls the handler.
#define AFX_WINDOW_MESSAGE(message, ...)                                                                               \
    {(message), 0, 0, 0, nullptr, [](CCmdTarget* target, [[maybe_unused]] AFX_MSGCALL& c) -> BOOL {                    \
         [[maybe_unused]] auto* self = static_cast<ThisClass*>(target);                                                \
         __VA_ARGS__;                                                                                                  \
         return TRUE;                                                                                                  \
     }},

// One entry for commands or notifications of ids first..last.
#define AFX_COMMAND_ENTRY(message, code, first, last, ...)                                                             \
    {(message),                                                                                                        \
     static_cast<UINT>(code),                                                                                          \
     static_cast<UINT>(first),                                                                                         \
     static_cast<UINT>(last),                                                                                          \
     nullptr,                                                                                                          \
     [](CCmdTarget* target, [[maybe_unused]] AFX_MSGCALL& c) -> BOOL {                                                 \
         [[maybe_unused]] auto* self = static_cast<ThisClass*>(target);                                                \
         [[maybe_unused]] auto* notify = static_cast<AFX_NOTIFY*>(c.pExtra);                                           \
         __VA_ARGS__;                                                                                                  \
         return TRUE;                                                                                                  \
     }},

// ---- handler prototypes, by message ------------------------------------------
// The pointer arguments (CWnd*, CDC*, CMenu*, CScrollBar*) are the permanent
// objects of their handles, or temporary ones valid during the call.
#define AFX_WND_ARG(value) CWnd::FromHandle(reinterpret_cast<HWND>(value))

#define ON_WM_CREATE()                                                                                                 \
    AFX_WINDOW_MESSAGE(WM_CREATE, c.result = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(c.lParam)))
#define ON_WM_NCCREATE()                                                                                               \
    AFX_WINDOW_MESSAGE(WM_NCCREATE, c.result = self->OnNcCreate(reinterpret_cast<LPCREATESTRUCT>(c.lParam)))
#define ON_WM_DESTROY() AFX_WINDOW_MESSAGE(WM_DESTROY, self->OnDestroy())
#define ON_WM_NCDESTROY() AFX_WINDOW_MESSAGE(WM_NCDESTROY, self->OnNcDestroy())
#define ON_WM_CLOSE() AFX_WINDOW_MESSAGE(WM_CLOSE, self->OnClose())
#define ON_WM_SIZE()                                                                                                   \
    AFX_WINDOW_MESSAGE(WM_SIZE,                                                                                        \
                       self->OnSize(static_cast<UINT>(c.wParam), GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam)))
#define ON_WM_MOVE() AFX_WINDOW_MESSAGE(WM_MOVE, self->OnMove(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam)))
#define ON_WM_WINDOWPOSCHANGED()                                                                                       \
    AFX_WINDOW_MESSAGE(WM_WINDOWPOSCHANGED, self->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(c.lParam)))
#define ON_WM_WINDOWPOSCHANGING()                                                                                      \
    AFX_WINDOW_MESSAGE(WM_WINDOWPOSCHANGING, self->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(c.lParam)))
#define ON_WM_GETMINMAXINFO()                                                                                          \
    AFX_WINDOW_MESSAGE(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(c.lParam)))
#define ON_WM_SHOWWINDOW()                                                                                             \
    AFX_WINDOW_MESSAGE(WM_SHOWWINDOW, self->OnShowWindow(static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam)))
#define ON_WM_ACTIVATE()                                                                                               \
    AFX_WINDOW_MESSAGE(WM_ACTIVATE, self->OnActivate(LOWORD(c.wParam), AFX_WND_ARG(c.lParam), HIWORD(c.wParam) != 0))
#define ON_WM_NCACTIVATE() AFX_WINDOW_MESSAGE(WM_NCACTIVATE, c.result = self->OnNcActivate(static_cast<BOOL>(c.wParam)))
#define ON_WM_MOUSEACTIVATE()                                                                                          \
    AFX_WINDOW_MESSAGE(WM_MOUSEACTIVATE,                                                                               \
                       c.result = self->OnMouseActivate(AFX_WND_ARG(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam)))
#define ON_WM_SETFOCUS() AFX_WINDOW_MESSAGE(WM_SETFOCUS, self->OnSetFocus(AFX_WND_ARG(c.wParam)))
#define ON_WM_KILLFOCUS() AFX_WINDOW_MESSAGE(WM_KILLFOCUS, self->OnKillFocus(AFX_WND_ARG(c.wParam)))
#define ON_WM_ENABLE() AFX_WINDOW_MESSAGE(WM_ENABLE, self->OnEnable(static_cast<BOOL>(c.wParam)))
#define ON_WM_PAINT() AFX_WINDOW_MESSAGE(WM_PAINT, self->OnPaint())
#define ON_WM_NCPAINT() AFX_WINDOW_MESSAGE(WM_NCPAINT, self->OnNcPaint())
#define ON_WM_ERASEBKGND()                                                                                             \
    AFX_WINDOW_MESSAGE(WM_ERASEBKGND, c.result = self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(c.wParam))))
#define ON_WM_SYSCOLORCHANGE() AFX_WINDOW_MESSAGE(WM_SYSCOLORCHANGE, self->OnSysColorChange())
#define ON_WM_SETTINGCHANGE()                                                                                          \
    AFX_WINDOW_MESSAGE(WM_SETTINGCHANGE,                                                                               \
                       self->OnSettingChange(static_cast<UINT>(c.wParam), reinterpret_cast<LPCSTR>(c.lParam)))
#define ON_WM_TIMER() AFX_WINDOW_MESSAGE(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(c.wParam)))
#define ON_WM_HSCROLL()                                                                                                \
    AFX_WINDOW_MESSAGE(WM_HSCROLL, self->OnHScroll(LOWORD(c.wParam), HIWORD(c.wParam),                                 \
                                                   reinterpret_cast<CScrollBar*>(AFX_WND_ARG(c.lParam))))
#define ON_WM_VSCROLL()                                                                                                \
    AFX_WINDOW_MESSAGE(WM_VSCROLL, self->OnVScroll(LOWORD(c.wParam), HIWORD(c.wParam),                                 \
                                                   reinterpret_cast<CScrollBar*>(AFX_WND_ARG(c.lParam))))
#define ON_WM_DRAWITEM()                                                                                               \
    AFX_WINDOW_MESSAGE(WM_DRAWITEM,                                                                                    \
                       self->OnDrawItem(static_cast<int>(c.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(c.lParam)))
#define ON_WM_MEASUREITEM()                                                                                            \
    AFX_WINDOW_MESSAGE(WM_MEASUREITEM, self->OnMeasureItem(static_cast<int>(c.wParam),                                 \
                                                           reinterpret_cast<LPMEASUREITEMSTRUCT>(c.lParam)))
#define ON_WM_INITMENUPOPUP()                                                                                          \
    AFX_WINDOW_MESSAGE(WM_INITMENUPOPUP, self->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(c.wParam)),   \
                                                               LOWORD(c.lParam), HIWORD(c.lParam) != 0))
#define ON_WM_CONTEXTMENU()                                                                                            \
    AFX_WINDOW_MESSAGE(WM_CONTEXTMENU, self->OnContextMenu(AFX_WND_ARG(c.wParam), CPoint(c.lParam)))
#define ON_WM_SYSCOMMAND() AFX_WINDOW_MESSAGE(WM_SYSCOMMAND, self->OnSysCommand(static_cast<UINT>(c.wParam), c.lParam))
#define ON_WM_SETCURSOR()                                                                                              \
    AFX_WINDOW_MESSAGE(WM_SETCURSOR,                                                                                   \
                       c.result = self->OnSetCursor(AFX_WND_ARG(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam)))
#define ON_WM_NCHITTEST() AFX_WINDOW_MESSAGE(WM_NCHITTEST, c.result = self->OnNcHitTest(CPoint(c.lParam)))
#define ON_WM_GETDLGCODE() AFX_WINDOW_MESSAGE(WM_GETDLGCODE, c.result = self->OnGetDlgCode())
#define ON_WM_CAPTURECHANGED() AFX_WINDOW_MESSAGE(WM_CAPTURECHANGED, self->OnCaptureChanged(AFX_WND_ARG(c.lParam)))
#define ON_WM_CANCELMODE() AFX_WINDOW_MESSAGE(WM_CANCELMODE, self->OnCancelMode())
#define ON_WM_PARENTNOTIFY()                                                                                           \
    AFX_WINDOW_MESSAGE(WM_PARENTNOTIFY, self->OnParentNotify(static_cast<UINT>(c.wParam), c.lParam))

// Keys: the virtual key, the repeat count and the high word of lParam
// (scan code and flags).
#define AFX_KEY_MESSAGE(message, handler)                                                                              \
    AFX_WINDOW_MESSAGE(message, self->handler(static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam)))
#define ON_WM_KEYDOWN() AFX_KEY_MESSAGE(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_MESSAGE(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_MESSAGE(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_KEY_MESSAGE(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_KEY_MESSAGE(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_KEY_MESSAGE(WM_SYSCHAR, OnSysChar)

// Mouse: the MK_ flags and the client point.
#define AFX_MOUSE_MESSAGE(message, handler)                                                                            \
    AFX_WINDOW_MESSAGE(message, self->handler(static_cast<UINT>(c.wParam), CPoint(c.lParam)))
#define ON_WM_MOUSEMOVE() AFX_MOUSE_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_MESSAGE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_MESSAGE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_NCLBUTTONDOWN() AFX_MOUSE_MESSAGE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONDBLCLK() AFX_MOUSE_MESSAGE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCMOUSEMOVE() AFX_MOUSE_MESSAGE(WM_NCMOUSEMOVE, OnNcMouseMove)

// Any message: LRESULT handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) AFX_WINDOW_MESSAGE(message, c.result = self->memberFxn(c.wParam, c.lParam))
// A message registered at run time; variable is the UINT that holds its
// number (RegisterWindowMessage).
#define ON_REGISTERED_MESSAGE(variable, memberFxn)                                                                     \
    {kAfxRegisteredMessage, 0, 0, 0, &(variable), [](CCmdTarget* target, [[maybe_unused]] AFX_MSGCALL& c) -> BOOL {    \
         c.result = static_cast<ThisClass*>(target)->memberFxn(c.wParam, c.lParam);                                    \
         return TRUE;                                                                                                  \
     }},

// ---- commands ------------------------------------------------------------------
// void handler()
#define ON_COMMAND(id, memberFxn) AFX_COMMAND_ENTRY(WM_COMMAND, CN_COMMAND, id, id, self->memberFxn())
// void handler(UINT id)
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                                        \
    AFX_COMMAND_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, self->memberFxn(c.nID))
// BOOL handler(UINT id): FALSE lets the routing go on.
#define ON_COMMAND_EX(id, memberFxn) AFX_COMMAND_ENTRY(WM_COMMAND, CN_COMMAND, id, id, return self->memberFxn(c.nID))
// void handler(CCmdUI*)
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                            \
    AFX_COMMAND_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, self->memberFxn(static_cast<CCmdUI*>(c.pExtra)))
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                              \
    AFX_COMMAND_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, self->memberFxn(static_cast<CCmdUI*>(c.pExtra)))

// ---- control notifications (WM_COMMAND from a control) ----------------------------
// void handler()
#define ON_CONTROL(code, id, memberFxn) AFX_COMMAND_ENTRY(WM_COMMAND, code, id, id, self->memberFxn())
// void handler(UINT id)
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)                                                                  \
    AFX_COMMAND_ENTRY(WM_COMMAND, code, id, idLast, self->memberFxn(c.nID))
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)

// ---- WM_NOTIFY ---------------------------------------------------------------------
// void handler(NMHDR*, LRESULT*)
#define ON_NOTIFY(code, id, memberFxn)                                                                                 \
    AFX_COMMAND_ENTRY(WM_NOTIFY, code, id, id, self->memberFxn(notify->pNMHDR, notify->pResult))
// void handler(UINT id, NMHDR*, LRESULT*)
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                                                   \
    AFX_COMMAND_ENTRY(WM_NOTIFY, code, id, idLast, self->memberFxn(c.nID, notify->pNMHDR, notify->pResult))
// BOOL handler(UINT id, NMHDR*, LRESULT*): FALSE lets the routing go on.
#define ON_NOTIFY_EX(code, id, memberFxn)                                                                              \
    AFX_COMMAND_ENTRY(WM_NOTIFY, code, id, id, return self->memberFxn(c.nID, notify->pNMHDR, notify->pResult))

// ---- reflected to the control that sent them -----------------------------------------
// A control's own handling of what it tells its parent. The parent's
// handlers come first only through ON_..._EX-style reflection: a reflected
// handler that takes the message keeps it from the parent's map.
// void handler()
#define ON_CONTROL_REFLECT(code, memberFxn)                                                                            \
    AFX_COMMAND_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, self->memberFxn())
// BOOL handler(): FALSE passes the notification on to the parent as well.
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                                                                         \
    AFX_COMMAND_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, return self->memberFxn())
// void handler(NMHDR*, LRESULT*)
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                                             \
    AFX_COMMAND_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, self->memberFxn(notify->pNMHDR, notify->pResult))
// BOOL handler(NMHDR*, LRESULT*)
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                                                          \
    AFX_COMMAND_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, return self->memberFxn(notify->pNMHDR, notify->pResult))
// void DrawItem(LPDRAWITEMSTRUCT), void MeasureItem(LPMEASUREITEMSTRUCT)
#define ON_WM_DRAWITEM_REFLECT()                                                                                       \
    AFX_WINDOW_MESSAGE(WM_REFLECT_BASE + WM_DRAWITEM, self->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(c.lParam)))
#define ON_WM_MEASUREITEM_REFLECT()                                                                                    \
    AFX_WINDOW_MESSAGE(WM_REFLECT_BASE + WM_MEASUREITEM,                                                               \
                       self->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(c.lParam)))
// void HScroll(UINT code, UINT position), and VScroll
#define ON_WM_HSCROLL_REFLECT()                                                                                        \
    AFX_WINDOW_MESSAGE(WM_REFLECT_BASE + WM_HSCROLL, self->HScroll(LOWORD(c.wParam), HIWORD(c.wParam)))
#define ON_WM_VSCROLL_REFLECT()                                                                                        \
    AFX_WINDOW_MESSAGE(WM_REFLECT_BASE + WM_VSCROLL, self->VScroll(LOWORD(c.wParam), HIWORD(c.wParam)))

namespace lyra::afx {

// The entry of map (or of its bases) for a window message; null when none.
const AFX_MSGMAP_ENTRY* findMessageEntry(const AFX_MSGMAP* map, UINT message);
// The entry for a command or notification code of id; null when none.
const AFX_MSGMAP_ENTRY* findCommandEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

} // namespace lyra::afx
