// PreTranslateMessage: a message from the queue is offered to the window it
// is for and then to each parent, nearest first, before it is dispatched.

#include "WindowFixture.h"
#include "platform/afx/thread/CWinThread.h"

namespace lyra::test {
namespace {

using PreTranslateTest = AfxWindowTest;

class CLookingWnd : public CWnd {
public:
    // The default 0 matches none of the keys used here, so such a window looks at keys but takes
    // none.
    CLookingWnd(const char* name, UINT takes = 0) : name_(name), takes_(takes) {}

    // TRUE ends the walk and also keeps the message from being dispatched; FALSE passes it to the
    // next parent. Other messages return early, so key releases and characters add nothing to the
    // log.
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message != WM_KEYDOWN)
            return FALSE;
        logHandler(std::string(name_) + " looks at " + std::to_string(msg->wParam));
        return msg->wParam == takes_;
    }

protected:
    // Reached only by dispatch, so "gets" in the log means that no window on the way up took the
    // key.
    afx_msg void OnKeyDown(UINT key, UINT, UINT) { logHandler(std::string(name_) + " gets " + std::to_string(key)); }
    DECLARE_MESSAGE_MAP()

private:
    // Holds the pointer and not a copy of the text, so the name must outlive the window. The tests
    // pass string literals.
    const char* name_;
    UINT takes_;
};

BEGIN_MESSAGE_MAP(CLookingWnd, CWnd)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

TEST_F(PreTranslateTest, AKeyIsOfferedFromTheFocusWindowUpTheParentsBeforeItIsDispatched) {
    CLookingWnd top("top");
    CLookingWnd middle("middle", VK_RETURN);
    CLookingWnd inner("inner");
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", kTopStyle, kTopRect.left, kTopRect.top, 300, 200, nullptr, nullptr));
    ASSERT_TRUE(middle.Create(nullptr, "middle", WS_VISIBLE, CRect(10, 10, 200, 150), &top, 1));
    ASSERT_TRUE(inner.Create(nullptr, "inner", WS_VISIBLE, CRect(10, 10, 100, 100), &middle, 2));
    // A window with no CWnd object, placed under inner, so that the walk has to start at a handle
    // the map does not know.
    HWND between = rawWindow(inner.m_hWnd, 3, {5, 5, 50, 50});
    inner.SetFocus();
    pump();

    const std::string a = std::to_string('A');
    const std::string enter = std::to_string(VK_RETURN);
    struct Case {
        const char* what;
        HWND focus;
        HWND stop;
        UINT key;
        std::vector<std::string> expected;
    };
    // The stop window is still asked: with middle as the stop, middle looks and top does not. In
    // the last case the walk begins at inner, the nearest parent with an object, yet the key is
    // dispatched to the raw window that has the focus.
    const Case cases[] = {
        {"nobody takes it",
         inner.m_hWnd,
         top.m_hWnd,
         'A',
         {"inner looks at " + a, "middle looks at " + a, "top looks at " + a, "inner gets " + a}},
        {"the middle window takes it",
         inner.m_hWnd,
         top.m_hWnd,
         VK_RETURN,
         {"inner looks at " + enter, "middle looks at " + enter}},
        {"the walk stops at the given window",
         inner.m_hWnd,
         middle.m_hWnd,
         'A',
         {"inner looks at " + a, "middle looks at " + a, "inner gets " + a}},
        {"a window without an object is passed over",
         between,
         top.m_hWnd,
         'A',
         {"inner looks at " + a, "middle looks at " + a, "top looks at " + a, "raw " + std::to_string(WM_KEYDOWN)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::SetFocus(c.focus);
        // Handles what the focus change and the last key left in the queue before the log is
        // emptied. The same stop window is passed both times.
        pump(c.stop);
        handlerLog().clear();
        injectKeyPress(c.key);
        pump(c.stop);
        EXPECT_EQ(log(), c.expected);
    }
}

TEST_F(PreTranslateTest, AThreadsMessagePumpOffersMessagesUpToItsMainWindow) {
    CLookingWnd top("top");
    CLookingWnd middle("middle", VK_RETURN);
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", kTopStyle, kTopRect.left, kTopRect.top, 300, 200, nullptr, nullptr));
    ASSERT_TRUE(middle.Create(nullptr, "middle", WS_VISIBLE, CRect(10, 10, 200, 150), &top, 1));
    middle.SetFocus();
    pump();
    // This object starts no thread of its own: PumpMessage is called directly and works on the
    // queue of the thread that runs the test.
    CWinThread thread;
    // Marks the end of the walk. Top is the main window and is still asked, as its entry for 'A'
    // shows.
    thread.m_pMainWnd = &top;
    const std::string enter = std::to_string(VK_RETURN);
    const std::string a = std::to_string('A');
    for (UINT key : {static_cast<UINT>(VK_RETURN), static_cast<UINT>('A')}) {
        injectKeyPress(key);
        MSG msg;
        // Peeks without removing, so that PumpMessage finds the message itself. Checking first
        // matters because fetching from an empty queue would wait and the test would hang.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            thread.PumpMessage();
    }
    // Enter, code 13, stops at middle, so top neither looks at it nor does middle get it. 'A',
    // code 65, passes both and is then dispatched to middle, which has the focus.
    EXPECT_EQ(log(), (std::vector<std::string>{"middle looks at " + enter, "middle looks at " + a, "top looks at " + a,
                                               "middle gets " + a}))
        << "the middle window kept Enter from being dispatched";
    thread.m_pMainWnd = nullptr;
}

} // namespace
} // namespace lyra::test
