// The handle map: one object per window, temporary objects for windows the
// class library did not make, Attach and Detach, creation that attaches
// before the first message, and subclassing.

#include "WindowFixture.h"

namespace lyra::test {
namespace {

using HandleMapTest = AfxWindowTest;

// Records, at each creation message, whether the object already owned its
// window.
class CCreationWnd : public CWnd {
public:
    // Entries stand in arrival order and are compared as a whole vector, so a missing, repeated or
    // reordered creation message fails the test.
    std::vector<std::string> seen;

protected:
    // FromHandlePermanent does not create an object, so equality with this proves the map already
    // held the entry when the message arrived. The base call must follow, since its result decides
    // whether creation goes on.
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT cs) {
        seen.push_back(std::string("nccreate ") + (FromHandlePermanent(m_hWnd) == this ? "attached" : "detached"));
        return CWnd::OnNcCreate(cs);
    }
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        seen.push_back(std::string("create ") + (FromHandlePermanent(m_hWnd) == this ? "attached" : "detached") + " " +
                       cs->lpszName);
        return CWnd::OnCreate(cs);
    }
    // Logs before calling the base. The base call leads through Default to the procedure the
    // window had earlier, so the "raw" entry comes second; without that call it would not appear.
    afx_msg void OnLButtonDown(UINT flags, CPoint point) {
        logHandler("object down");
        CWnd::OnLButtonDown(flags, point);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCreationWnd, CWnd)
ON_WM_NCCREATE()
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST_F(HandleMapTest, FromHandleOfAForeignWindowGivesOneTemporaryObjectUntilTheTempMapIsFreed) {
    HWND foreign = rawWindow(nullptr, 0, kTopRect, kTopStyle);
    ASSERT_NE(foreign, nullptr);

    CWnd* temporary = CWnd::FromHandle(foreign);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hWnd, foreign);
    // The permanent map does not list temporary objects, so this lookup gives null although
    // FromHandle has just returned an object for the same window.
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
    EXPECT_EQ(CWnd::FromHandle(foreign), temporary) << "one object per window";
    CString title;
    temporary->GetWindowText(title);
    EXPECT_EQ(title, "raw");

    // Ends the object behind temporary, so that pointer must not be used from here on. The new
    // pointer is not compared with the old one, because the allocator may hand out the same
    // address again.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(IsWindow(foreign)) << "freeing a temporary leaves its window alone";
    CWnd* again = CWnd::FromHandle(foreign);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_hWnd, foreign);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

TEST_F(HandleMapTest, AttachMakesTheObjectPermanentAndDetachGivesTheWindowBack) {
    HWND foreign = rawWindow(nullptr, 0, kTopRect, kTopStyle);
    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(foreign));
    EXPECT_EQ(CWnd::FromHandle(foreign), &wnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), &wnd);

    CWnd second;
    EXPECT_FALSE(second.Attach(foreign)) << "a window has one permanent object";
    // The failed Attach must leave m_hWnd null. Otherwise both objects would claim the window, and
    // the end of second would destroy it under wnd.
    EXPECT_EQ(second.m_hWnd, nullptr);

    EXPECT_EQ(wnd.Detach(), foreign);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
    // After Detach a lookup has to make or find a temporary object; getting &wnd back would mean a
    // stale map entry.
    EXPECT_NE(CWnd::FromHandle(foreign), &wnd);
    EXPECT_TRUE(IsWindow(foreign)) << "a detached object's end leaves the window";
}

TEST_F(HandleMapTest, DestroyingAnAttachedObjectDestroysItsWindow) {
    HWND foreign = rawWindow(nullptr, 0, kTopRect, kTopStyle);
    {
        // The inner scope runs the destructor before the checks below. No Detach is called, so the
        // object still owns the window when it ends.
        CWnd wnd;
        wnd.Attach(foreign);
    }
    EXPECT_FALSE(IsWindow(foreign));
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
}

TEST_F(HandleMapTest, CreateExAttachesTheObjectBeforeItsWindowsFirstMessage) {
    struct Case {
        const char* what;
        DWORD style;
        bool child;
    };
    const Case cases[] = {
        {"top-level window", kTopStyle, false},
        {"child window", WS_CHILD | WS_VISIBLE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A WS_CHILD window cannot be created without a parent, so the child case first gets a raw
        // top-level window to live in.
        HWND parent = c.child ? rawWindow(nullptr, 0, kTopRect, kTopStyle) : nullptr;
        CCreationWnd wnd;
        // The null class name leaves the choice of window class to the library. The object is new
        // on each pass, so seen starts empty.
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "made", c.style, 10, 10, 100, 80, parent, nullptr));
        EXPECT_EQ(wnd.seen, (std::vector<std::string>{"nccreate attached", "create attached made"}));
        EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
        // The window's procedure is the shared AfxWndProc, not one per class; it can serve the
        // right object because the handle is already in the map.
        EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(wnd.m_hWnd, GWLP_WNDPROC)), &AfxWndProc);
        wnd.DestroyWindow();
        EXPECT_EQ(wnd.m_hWnd, nullptr) << "WM_NCDESTROY detaches the object";
    }
}

TEST_F(HandleMapTest, AWindowOfAnotherClassCreatedThroughCreateExKeepsItsProcedureBehindTheMap) {
    CCreationWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, kRawClass, "raw made", kTopStyle, kTopRect.left, kTopRect.top, 300, 200, nullptr, nullptr));
    // Both creation messages reached the object although the window class brings its own
    // procedure, so the map was already in front of that procedure at the first message.
    EXPECT_EQ(wnd.seen.size(), 2u);
    pump();
    injectClick(screenPoint(wnd.m_hWnd, 20, 20));
    pump();
    EXPECT_EQ(log(), (std::vector<std::string>{"object down", "raw " + std::to_string(WM_LBUTTONDOWN)}))
        << "the map's handler first, then through Default the class's own procedure";
}

TEST_F(HandleMapTest, SubclassingADialogItemRoutesItsMessagesToTheObjectUntilUnsubclassed) {
    HWND parent = rawWindow(nullptr, 0, kTopRect, kTopStyle);
    HWND item = rawWindow(parent, 7, {20, 20, 120, 60});
    // Kept to prove below that unsubclassing puts back this very procedure and not merely some
    // working one.
    const LONG_PTR original = GetWindowLongPtr(item, GWLP_WNDPROC);

    CCreationWnd control;
    // Looks up the child with id 7 and attaches control to it. The window already exists, so
    // control gets no creation messages and its seen list stays empty.
    ASSERT_TRUE(control.SubclassDlgItem(7, CWnd::FromHandle(parent)));
    EXPECT_EQ(control.m_hWnd, item);
    EXPECT_EQ(CWnd::FromHandlePermanent(item), &control);
    pump();
    injectClick(screenPoint(item, 5, 5));
    pump();
    EXPECT_EQ(log(), (std::vector<std::string>{"object down", "raw " + std::to_string(WM_LBUTTONDOWN)}));

    // Emptied so that the last log check sees the second click alone; a leftover "object down"
    // would look like a message still routed to control.
    handlerLog().clear();
    EXPECT_EQ(control.UnsubclassWindow(), item);
    EXPECT_EQ(GetWindowLongPtr(item, GWLP_WNDPROC), original);
    EXPECT_EQ(CWnd::FromHandlePermanent(item), nullptr);
    injectClick(screenPoint(item, 5, 5));
    pump();
    EXPECT_EQ(log(), (std::vector<std::string>{"raw " + std::to_string(WM_LBUTTONDOWN)}));

    CCreationWnd nothing;
    EXPECT_FALSE(nothing.SubclassDlgItem(99, CWnd::FromHandle(parent))) << "no item of that id";
}

TEST_F(HandleMapTest, TheWrappersActOnTheirWindow) {
    HWND parent = rawWindow(nullptr, 0, kTopRect, kTopStyle);
    HWND item = rawWindow(parent, 12, {20, 20, 120, 60});
    // Both top and child are temporary objects. The pointers stay good through the test because
    // nothing in it calls DeleteTempMap.
    CWnd* top = CWnd::FromHandle(parent);
    CWnd* child = top->GetDlgItem(12);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->m_hWnd, item);
    EXPECT_EQ(child->GetParent(), top);
    EXPECT_EQ(child->GetDlgCtrlID(), 12);

    // The arguments are x, y, width and height in the parent's client area. The client rectangle
    // checked next therefore has size 50 by 60 and starts at 0, 0.
    child->MoveWindow(30, 40, 50, 60);
    CRect client;
    child->GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 50, 60));
    // A round trip through screen coordinates: the child's own origin goes to the screen and then
    // into the parent's client area, which must give the 30, 40 passed to MoveWindow.
    CPoint origin(0, 0);
    child->ClientToScreen(&origin);
    CPoint back = origin;
    top->ScreenToClient(&back);
    EXPECT_EQ(back, CPoint(30, 40));

    EXPECT_TRUE(child->ModifyStyle(0, WS_DISABLED));
    EXPECT_FALSE(child->ModifyStyle(0, WS_DISABLED)) << "nothing changed";
    EXPECT_TRUE(child->GetStyle() & WS_DISABLED);
    // Clears the bit again, so the disabled state checked next can come only from EnableWindow.
    child->ModifyStyle(WS_DISABLED, 0);
    child->EnableWindow(FALSE);
    EXPECT_FALSE(child->IsWindowEnabled());
    child->ShowWindow(SW_HIDE);
    EXPECT_FALSE(child->IsWindowVisible());

    struct IntCase {
        const char* text;
        BOOL isSigned;
        BOOL translated;
        UINT value;
    };
    // Conversion is all or nothing: "12a" fails and gives 0, not 12. The signed limits are tested
    // on both sides: -2147483648 fits and comes back as 0x80000000, while 2147483648 is one too
    // large.
    const IntCase ints[] = {
        {"42", TRUE, TRUE, 42},
        {"  -17 ", TRUE, TRUE, static_cast<UINT>(-17)},
        {"-17", FALSE, FALSE, 0},
        {"12a", TRUE, FALSE, 0},
        {"", TRUE, FALSE, 0},
        {"2147483648", TRUE, FALSE, 0},
        {"4294967295", FALSE, TRUE, ~0u},
        {"-2147483648", TRUE, TRUE, 0x80000000u},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.text);
        top->SetDlgItemText(12, c.text);
        // The start value -1 is neither TRUE nor FALSE, so the check below also proves that
        // GetDlgItemInt wrote the flag.
        BOOL translated = -1;
        EXPECT_EQ(top->GetDlgItemInt(12, &translated, c.isSigned), c.value);
        EXPECT_EQ(translated, c.translated);
    }
    // The argument travels as the unsigned value 4294967291. With the signed flag left at its
    // default it must be written as "-5".
    top->SetDlgItemInt(12, static_cast<UINT>(-5));
    CString text;
    top->GetDlgItemText(12, text);
    EXPECT_EQ(text, "-5");
}

} // namespace
} // namespace lyra::test
