// Message maps: window messages and commands reach the nearest handler of
// the class chain, ranges, command-update handlers and the rule that greys a
// command nobody handles, notifications reflected to the control that sent
// them, exceptions stopped at the window procedure, and the end of window
// objects.

#include <stdexcept>

#include "WindowFixture.h"
#include "platform/afx/CException.h"
#include "platform/afx/menu/CMenu.h"
#include "platform/afx/window/CCmdUI.h"

namespace lyra::test {
namespace {

using MessageMapTest = AfxWindowTest;

constexpr UINT kBaseCommand = 100;
// The range includes both ends: 200 and 209 reach OnRange, 210 does not.
constexpr UINT kRangeFirst = 200;
constexpr UINT kRangeLast = 209;
constexpr UINT kDisabledCommand = 300;
// Appears in no map of the chain, neither as a command nor as an update entry.
constexpr UINT kUnhandledCommand = 400;
// Has an update entry but no command entry, which separates the effect of an update handler from
// the rule for unhandled commands.
constexpr UINT kEnabledWithoutHandler = 500;
constexpr UINT kMiddleMessage = WM_USER + 7;

// Three levels, each adding to or overriding the map above it.
class CBaseWnd : public CWnd {
protected:
    // Does not call the base, so the message ends here. The x coordinate in the log shows that the
    // point was unpacked from the message correctly.
    afx_msg void OnLButtonDown(UINT, CPoint point) { logHandler("base down " + std::to_string(point.x)); }
    afx_msg void OnKeyDown(UINT key, UINT, UINT) { logHandler("base key " + std::to_string(key)); }
    afx_msg void OnBaseCommand() { logHandler("base command"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_COMMAND(kBaseCommand, OnBaseCommand)
END_MESSAGE_MAP()

class CMiddleWnd : public CBaseWnd {
protected:
    // Not a virtual override: the function hides the base's name, and it is chosen because
    // CMiddleWnd's map is searched before CBaseWnd's.
    afx_msg void OnKeyDown(UINT key, UINT, UINT) { logHandler("middle key " + std::to_string(key)); }
    // Returns a value derived from its argument, so the sender can tell that both wParam and the
    // result passed through the map: 21 gives 42.
    afx_msg LRESULT OnMiddleMessage(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam * 2); }
    DECLARE_MESSAGE_MAP()
};

// The second argument links this map to the base's. Naming a class further up would skip
// CBaseWnd's entries, and its click and command handlers would no longer be found.
BEGIN_MESSAGE_MAP(CMiddleWnd, CBaseWnd)
ON_WM_KEYDOWN()
ON_MESSAGE(kMiddleMessage, OnMiddleMessage)
END_MESSAGE_MAP()

class CTopWnd : public CMiddleWnd {
public:
    // Read by OnUpdateDisabled at each update, so a test can change the answer between two key
    // presses without touching the window.
    BOOL enableDisabled = FALSE;

protected:
    afx_msg void OnRange(UINT id) { logHandler("range " + std::to_string(id)); }
    afx_msg void OnDisabled() { logHandler("disabled ran"); }
    // Asked before the command runs as well as when controls and menus are refreshed; a FALSE here
    // keeps OnDisabled from being called by an accelerator.
    afx_msg void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(enableDisabled); }
    afx_msg void OnUpdateEnabled(CCmdUI* ui) { ui->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTopWnd, CMiddleWnd)
ON_COMMAND_RANGE(kRangeFirst, kRangeLast, OnRange)
ON_COMMAND(kDisabledCommand, OnDisabled)
ON_UPDATE_COMMAND_UI(kDisabledCommand, OnUpdateDisabled)
ON_UPDATE_COMMAND_UI(kEnabledWithoutHandler, OnUpdateEnabled)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, AMessageReachesTheNearestHandlerOfTheClassChain) {
    CTopWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "top", kTopStyle, kTopRect.left, kTopRect.top, 300, 200, nullptr, nullptr));
    // Injected keys go to the focus window, so without this the key press would not reach wnd.
    wnd.SetFocus();
    pump();
    injectClick(screenPoint(wnd.m_hWnd, 33, 20));
    injectKeyPress('K');
    pump();
    // The 33 is the client x of the click, and 75 is the key code of 'K'.
    EXPECT_EQ(log(), (std::vector<std::string>{"base down 33", "middle key 75"}))
        << "the click found the base's entry two maps up; the middle map's key handler hid the base's";
    EXPECT_EQ(wnd.SendMessage(kMiddleMessage, 21), 42);
    EXPECT_EQ(wnd.SendMessage(kMiddleMessage + 1, 21), 0) << "a message no map lists goes to DefWindowProc";
}

TEST_F(MessageMapTest, AcceleratorCommandsReachTheirHandlersUnlessTheirUpdateHandlerDisablesThem) {
    CTopWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "top", kTopStyle, kTopRect.left, kTopRect.top, 300, 200, nullptr, nullptr));
    // The fourth key sends 210, one past the range, and the sixth sends a command without a
    // handler. Both must end without a log entry.
    const ACCEL keys[] = {
        {FVIRTKEY | FCONTROL, '1', kBaseCommand},     {FVIRTKEY | FCONTROL, '2', kRangeFirst},
        {FVIRTKEY | FCONTROL, '3', kRangeLast},       {FVIRTKEY | FCONTROL, '4', kRangeLast + 1},
        {FVIRTKEY | FCONTROL, '5', kDisabledCommand}, {FVIRTKEY | FCONTROL, '6', kUnhandledCommand},
    };
    // The count must match the number of entries in keys.
    HACCEL table = CreateAcceleratorTable(keys, 6);
    struct Case {
        UINT key;
        BOOL enableDisabled;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {'1', FALSE, {"base command"}},
        {'2', FALSE, {"range 200"}},
        {'3', FALSE, {"range 209"}},
        {'4', FALSE, {}},
        {'5', FALSE, {}},
        {'5', TRUE, {"disabled ran"}},
        {'6', FALSE, {}},
    };
    wnd.SetFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.key)));
        wnd.enableDisabled = c.enableDisabled;
        // Handles what is still queued, such as focus messages or the last pass's key release,
        // before the log is emptied, so that nothing of it lands in this case's log.
        pump(wnd.m_hWnd, table);
        handlerLog().clear();
        injectKeyPress(c.key, {VK_CONTROL});
        pump(wnd.m_hWnd, table);
        // The Ctrl key is not itself an accelerator, so it arrives as an ordinary key with code
        // 17. The digit does not follow it, not even for '4' and '6': the table has consumed it
        // although no handler ran.
        std::vector<std::string> expected{"middle key " + std::to_string(VK_CONTROL)};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(log(), expected) << "the Ctrl key itself reaches the window; the command only through the table";
    }
    DestroyAcceleratorTable(table);
}

TEST_F(MessageMapTest, UpdatingDialogControlsFollowsTheUpdateHandlersAndGreysCommandsWithoutHandlers) {
    CTopWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "top", kTopStyle, kTopRect.left, kTopRect.top, 300, 200, nullptr, nullptr));
    struct Case {
        UINT id;
        BOOL disableIfNoHandler;
        BOOL enabled;
    };
    const Case cases[] = {
        {kBaseCommand, TRUE, TRUE},       // a handler in the base's map
        {kRangeFirst + 4, TRUE, TRUE},    // a range handler
        {kDisabledCommand, TRUE, FALSE},  // its update handler disables it
        {kUnhandledCommand, TRUE, FALSE}, // nobody handles it
        {kUnhandledCommand, FALSE, TRUE}, // left alone without the rule
        {kEnabledWithoutHandler, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The control's id doubles as the command id that is looked up. A new control starts
        // enabled, so a FALSE result must come from the update.
        HWND control = rawWindow(wnd.m_hWnd, static_cast<int>(c.id), {10, 10, 50, 30});
        wnd.UpdateDialogControls(&wnd, c.disableIfNoHandler);
        EXPECT_EQ(IsWindowEnabled(control), c.enabled);
        // Removed before the next pass, so that each update meets a single child; one id occurs
        // twice in the table.
        DestroyWindow(control);
    }
}

TEST_F(MessageMapTest, CommandUpdateOfAMenuItemEnablesChecksAndRenamesIt) {
    // Has no window on purpose. Finding command and update handlers needs the object and its maps,
    // not a handle.
    CTopWnd wnd;
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, kBaseCommand, "&Base");
    menu.AppendMenu(MF_STRING, kUnhandledCommand, "&Nobody");
    menu.AppendMenu(MF_STRING, kDisabledCommand, "&Disabled");

    CCmdUI ui;
    ui.m_pMenu = &menu;
    ui.m_nIndexMax = menu.GetMenuItemCount();
    // One CCmdUI serves the whole menu. Position and id must both be set before each DoUpdate,
    // since the id picks the handler and the position names the item to change.
    for (ui.m_nIndex = 0; ui.m_nIndex < ui.m_nIndexMax; ++ui.m_nIndex) {
        ui.m_nID = menu.GetMenuItemID(static_cast<int>(ui.m_nIndex));
        // TRUE turns on the rule that greys commands without a handler. It greys "&Nobody", while
        // "&Disabled" is greyed by its own update handler.
        ui.DoUpdate(&wnd, TRUE);
    }
    EXPECT_EQ(menu.GetMenuState(kBaseCommand, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(menu.GetMenuState(kUnhandledCommand, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(menu.GetMenuState(kDisabledCommand, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);

    // The loop left m_nIndex at 3, past the last item, so position and id are set back to the
    // second item before it is changed directly.
    ui.m_nIndex = 1;
    ui.m_nID = kUnhandledCommand;
    ui.SetCheck(1);
    ui.SetText("Renamed");
    CString text;
    menu.GetMenuString(kUnhandledCommand, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "Renamed");
    const UINT state = menu.GetMenuState(kUnhandledCommand, MF_BYCOMMAND);
    // Both bits are compared at once: the grey comes from the loop above and the check from
    // SetCheck, and SetText must lose neither.
    EXPECT_EQ(state & (MF_CHECKED | MF_GRAYED), MF_CHECKED | MF_GRAYED) << "renaming keeps check and grey";
}

TEST_F(MessageMapTest, TheHandlerProbeFindsAHandlerWithoutCallingIt) {
    CTopWnd wnd;
    // Passing this structure turns OnCmdMsg into a question: it fills in target and function and
    // returns TRUE instead of calling the handler. The empty log at the end proves that OnRange
    // did not run.
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    EXPECT_TRUE(wnd.OnCmdMsg(kRangeFirst + 1, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &wnd);
    EXPECT_NE(info.pmf, nullptr);
    EXPECT_FALSE(wnd.OnCmdMsg(kUnhandledCommand, CN_COMMAND, nullptr, &info));
    EXPECT_TRUE(log().empty());
}

// ---- reflection --------------------------------------------------------------

constexpr WORD kCommandCode = 5;
constexpr UINT kNotifyCode = static_cast<UINT>(-7);
// The two ids are neighbours, so the parent's range entries from 21 to 22 cover both controls and
// nothing else.
constexpr int kTakingId = 21;
constexpr int kPassingId = 22;

// A control that tells its parent of a click as a real control does: a
// WM_COMMAND notification, a WM_NOTIFY and an owner-draw request.
class CNotifyingCtrl : public CWnd {
protected:
    // SendMessage returns only after the parent has dealt with the message, so the log shows the
    // three exchanges one after the other, in the order they are sent here.
    afx_msg void OnLButtonDown(UINT, CPoint) {
        const int id = GetDlgCtrlID();
        HWND parent = ::GetParent(m_hWnd);
        ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), kCommandCode),
                      reinterpret_cast<LPARAM>(m_hWnd));
        NMHDR header{m_hWnd, static_cast<UINT_PTR>(id), kNotifyCode};
        // The message is sent while the text is being built, so this entry comes after those of
        // the handlers that answered. The number is the value left in the handler's result.
        logHandler("notify answered " + std::to_string(::SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(id),
                                                                     reinterpret_cast<LPARAM>(&header))));
        // There is no device context and the rectangle is empty, so a handler may log the request
        // but must not paint with it.
        DRAWITEMSTRUCT draw{ODT_BUTTON, static_cast<UINT>(id), 0, ODA_DRAWENTIRE, 0, m_hWnd, nullptr, {}, 0};
        ::SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&draw));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifyingCtrl, CWnd)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// Takes all three itself.
class CTakingCtrl : public CNotifyingCtrl {
public:
    // Reached through the reflected WM_DRAWITEM entry. The id comes from the structure, not the
    // window, which shows that the sender's data arrived: 21 for the taking control.
    void DrawItem(LPDRAWITEMSTRUCT draw) { logHandler("control draws " + std::to_string(draw->CtlID)); }

protected:
    // A void handler counts as having taken the notification, so no "parent command 21" follows
    // it.
    afx_msg void OnReflectedCommand() { logHandler("control command"); }
    // The 9 becomes the return value of the control's own SendMessage. The parent would answer 4,
    // so the number tells which side handled it.
    afx_msg void OnReflectedNotify(NMHDR*, LRESULT* result) {
        logHandler("control notify");
        *result = 9;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTakingCtrl, CNotifyingCtrl)
ON_CONTROL_REFLECT(kCommandCode, OnReflectedCommand)
ON_NOTIFY_REFLECT(kNotifyCode, OnReflectedNotify)
ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

// Looks at the command and lets the parent have it too.
class CPassingCtrl : public CNotifyingCtrl {
protected:
    // The return value decides the route: FALSE passes the command on to the parent, TRUE would
    // keep it. This is why the map uses the EX form of the entry, which takes a BOOL handler.
    afx_msg BOOL OnReflectedCommand() {
        logHandler("control saw command");
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPassingCtrl, CNotifyingCtrl)
ON_CONTROL_REFLECT_EX(kCommandCode, OnReflectedCommand)
END_MESSAGE_MAP()

class CParentWnd : public CWnd {
public:
    // Switches whether the parent draws for the control with id 22 itself or leaves the request to
    // CWnd.
    BOOL drawsPassing = FALSE;

protected:
    afx_msg void OnChildCommand(UINT id) { logHandler("parent command " + std::to_string(id)); }
    afx_msg void OnChildNotification(UINT id, NMHDR*, LRESULT* result) {
        logHandler("parent notify " + std::to_string(id));
        *result = 4;
    }
    // Returning early ends the request here. Other requests must go on to CWnd; without that call
    // the taking control would not get to draw.
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT draw) {
        if (drawsPassing && id == kPassingId) {
            logHandler("parent draws " + std::to_string(id));
            return;
        }
        CWnd::OnDrawItem(id, draw);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
ON_CONTROL_RANGE(kCommandCode, kTakingId, kPassingId, OnChildCommand)
ON_NOTIFY_RANGE(kNotifyCode, kTakingId, kPassingId, OnChildNotification)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, NotificationsAreReflectedToTheControlThatSentThem) {
    CParentWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, "parent", kTopStyle, kTopRect.left, kTopRect.top, 300, 200, nullptr, nullptr));
    // Declared after parent, so the controls are destroyed before the window that contains them.
    CTakingCtrl taking;
    CPassingCtrl passing;
    ASSERT_TRUE(taking.Create(nullptr, "taking", WS_VISIBLE, CRect(10, 10, 60, 40), &parent, kTakingId));
    ASSERT_TRUE(passing.Create(nullptr, "passing", WS_VISIBLE, CRect(100, 10, 150, 40), &parent, kPassingId));
    pump();

    struct Case {
        CWnd* control;
        BOOL drawsPassing;
        std::vector<std::string> expected;
    };
    // The taking control leaves nothing for the parent. The passing control has a command entry
    // only, so its notification goes to the parent, which answers 4. With drawsPassing FALSE its
    // draw request leaves no log line, because it does not override DrawItem.
    const Case cases[] = {
        {&taking, FALSE, {"control command", "control notify", "notify answered 9", "control draws 21"}},
        {&passing, FALSE, {"control saw command", "parent command 22", "parent notify 22", "notify answered 4"}},
        {&passing,
         TRUE,
         {"control saw command", "parent command 22", "parent notify 22", "notify answered 4", "parent draws 22"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->GetDlgCtrlID());
        parent.drawsPassing = c.drawsPassing;
        advanceClock(1000); // no double click
        handlerLog().clear();
        injectClick(screenPoint(c.control->m_hWnd, 5, 5));
        pump();
        EXPECT_EQ(log(), c.expected);
    }
}

// ---- exceptions --------------------------------------------------------------

class CThrowingWnd : public CWnd {
protected:
    // The three throwing handlers cover different kinds: a library exception raised by a helper,
    // one thrown as a pointer, and a standard exception that does not derive from CException. A
    // catch for the library's type alone would miss the last.
    afx_msg void OnLButtonDown(UINT, CPoint) { AfxThrowMemoryException(); }
    afx_msg void OnRButtonDown(UINT, CPoint) { throw new CUserException(); }
    afx_msg void OnKeyDown(UINT, UINT, UINT) { throw std::runtime_error("handler failed"); }
    // Runs on the release of the same key whose press threw, so its log entry proves that messages
    // are still dispatched after the third exception.
    afx_msg void OnKeyUp(UINT key, UINT, UINT) { logHandler("still answering " + std::to_string(key)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, AnExceptionThrownInAHandlerStopsAtTheWindowProcedure) {
    CThrowingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "throws", kTopStyle, kTopRect.left, kTopRect.top, 300, 200, nullptr, nullptr));
    wnd.SetFocus();
    pump();
    injectClick(screenPoint(wnd.m_hWnd, 10, 10));
    injectClick(screenPoint(wnd.m_hWnd, 10, 10), MouseButton::Right);
    injectKeyPress('Q');
    pump();
    // The code of 'Q' is 81. An exception that escaped the window procedure would have left pump()
    // as well, and the key release would not have been handled.
    EXPECT_EQ(log(), (std::vector<std::string>{"still answering 81"}))
        << "each throwing handler was stopped, and the window goes on answering";
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
}

class CFailingCreateWnd : public CWnd {
public:
    // The flag belongs to the test and must outlive the object, since the destructor writes to it.
    explicit CFailingCreateWnd(bool* destroyed) : destroyed_(destroyed) {}
    ~CFailingCreateWnd() override { *destroyed_ = true; }

protected:
    // Needs no return statement because the throw leaves the function. The failure must still
    // reach the creator as a refused creation.
    afx_msg int OnCreate(LPCREATESTRUCT) { AfxThrowResourceException(); }
    // The object must come from new, and nothing may touch a member after this call.
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

private:
    bool* destroyed_;
};

BEGIN_MESSAGE_MAP(CFailingCreateWnd, CWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, AnOnCreateThatThrowsFailsTheCreationAndEndsTheObjectOnce) {
    bool destroyed = false;
    auto* wnd = new CFailingCreateWnd(&destroyed);
    // The object may be gone when this returns, so wnd is not used again and the result is read
    // from the test's own flag.
    EXPECT_FALSE(wnd->CreateEx(0, nullptr, "fails", kTopStyle, 0, 0, 100, 100, nullptr, nullptr));
    EXPECT_TRUE(destroyed);
    // With a null argument this asks for the topmost window on the desktop, so null means that no
    // top-level window remains.
    EXPECT_EQ(GetTopWindow(nullptr), nullptr) << "no window is left behind";
}

// ---- the end of window objects ---------------------------------------------------

class CAutoDeleteWnd : public CWnd {
public:
    CAutoDeleteWnd(bool* destroyed, BOOL refuse = FALSE) : destroyed_(destroyed), refuse_(refuse) {}
    ~CAutoDeleteWnd() override { *destroyed_ = true; }
    // A FALSE from here makes CreateEx fail before any window exists. The refusal is tested first,
    // so the base is not consulted in that case.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override { return !refuse_ && CWnd::PreCreateWindow(cs); }

protected:
    // The log entry is written before the delete, and its count shows how often the function ran;
    // a second run would delete the object twice.
    void PostNcDestroy() override {
        logHandler("post nc destroy");
        delete this;
    }

private:
    bool* destroyed_;
    BOOL refuse_;
};

TEST_F(MessageMapTest, AWindowObjectThatDeletesItselfInPostNcDestroyGoesWithItsWindow) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", kTopStyle, 0, 0, 200, 200, nullptr, nullptr));
    bool destroyed = false;
    auto* child = new CAutoDeleteWnd(&destroyed);
    ASSERT_TRUE(child->Create(nullptr, "child", WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 3));
    // Copied now because child is a dangling pointer once the parent has been destroyed; the later
    // checks use the handle alone.
    HWND childWindow = child->m_hWnd;

    parent.DestroyWindow();
    EXPECT_TRUE(destroyed) << "destroying the parent destroyed the child, whose object deleted itself";
    EXPECT_FALSE(IsWindow(childWindow));
    EXPECT_EQ(CWnd::FromHandlePermanent(childWindow), nullptr);
    EXPECT_EQ(log(), (std::vector<std::string>{"post nc destroy"}));
}

TEST_F(MessageMapTest, ARefusedCreationEndsAnAutoDeletingObject) {
    bool destroyed = false;
    auto* wnd = new CAutoDeleteWnd(&destroyed, TRUE);
    EXPECT_FALSE(wnd->CreateEx(0, nullptr, "refused", kTopStyle, 0, 0, 100, 100, nullptr, nullptr));
    // No window was made, so no WM_NCDESTROY can arrive. The failed creation itself has to end the
    // object, and the caller must not delete it again.
    EXPECT_TRUE(destroyed);
}

TEST_F(MessageMapTest, TheLastReleaseOfAWindowThatIsAComObjectDestroysTheWindowAndTheObject) {
    struct Case {
        const char* what;
        bool withWindow;
    };
    for (const Case& c : {Case{"with its window", true}, Case{"after its window", false}}) {
        SCOPED_TRACE(c.what);
        bool destroyed = false;
        auto* wnd = new CAutoDeleteWnd(&destroyed);
        // The object starts with one reference, so this makes two. The first InternalRelease below
        // returns 1 and leaves it alive, the second ends it.
        wnd->InternalAddRef();
        HWND hwnd = nullptr;
        // Without a window the last release has nothing to destroy and must delete the object by
        // itself. In that case hwnd stays null and the window check is skipped.
        if (c.withWindow) {
            ASSERT_TRUE(wnd->CreateEx(0, nullptr, "com", kTopStyle, 0, 0, 100, 100, nullptr, nullptr));
            hwnd = wnd->m_hWnd;
        }
        EXPECT_EQ(wnd->InternalRelease(), 1u);
        EXPECT_FALSE(destroyed);
        wnd->InternalRelease();
        EXPECT_TRUE(destroyed);
        if (hwnd) {
            EXPECT_FALSE(IsWindow(hwnd));
        }
    }
}

// ---- module state ------------------------------------------------------------------

class CModuleWnd : public CWnd {
public:
    AFX_MODULE_STATE* seen = nullptr;

protected:
    // Records the state that is current during the handler. Reading it after pump() would show the
    // executable's state again.
    afx_msg void OnLButtonDown(UINT, CPoint) { seen = AfxGetModuleState(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CModuleWnd, CWnd)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, HandlersRunInTheModuleStateTheirObjectWasMadeIn) {
    // Static, so the state outlives the window object that refers to it.
    static AFX_MODULE_STATE plugin(TRUE, nullptr);
    std::unique_ptr<CModuleWnd> wnd;
    {
        // Switches the current state until the end of this block. The object must be constructed
        // inside it, because it takes on the state that is current at that time; the pointer is
        // declared outside so that the object survives the block.
        AFX_MANAGE_STATE(&plugin);
        wnd = std::make_unique<CModuleWnd>();
        ASSERT_TRUE(
            wnd->CreateEx(0, nullptr, "plug-in", kTopStyle, kTopRect.left, kTopRect.top, 200, 200, nullptr, nullptr));
    }
    // Confirms that the executable's state is current again before the click, or the check on seen
    // would prove nothing.
    ASSERT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
    pump();
    injectClick(screenPoint(wnd->m_hWnd, 10, 10));
    pump();
    EXPECT_EQ(wnd->seen, &plugin) << "the click came from the executable's loop";
    EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState()) << "and the state is switched back";
    wnd->DestroyWindow();
}

} // namespace
} // namespace lyra::test
