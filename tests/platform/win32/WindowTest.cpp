// Windows: creation and destruction order, the tree, geometry and hit testing.

#include <functional>

#include "MessageSequence.h"
#include "WindowFixture.h"

using namespace lyra::test;

namespace {

// Tests here build windows with the fixture's topLevel and child, act on them through Win32 calls,
// and then check either what those calls report or the messages recordingProc logged. The log is
// shared and keeps growing, so a test that checks the messages of one act clears it after the
// set-up and just before that act. Windows a test leaves behind are destroyed by the fixture's
// TearDown. The class itself adds nothing to WindowTest but the name of the suite.
class Windows : public WindowTest {};

} // namespace

TEST_F(Windows, CreationSendsNcCreateCalcSizeCreateSizeMoveInOrder) {
    HWND w = topLevel("order", WS_OVERLAPPEDWINDOW);
    ASSERT_TRUE(w);
    constexpr UINT kCreation[] = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE};
    EXPECT_TRUE(gotInOrder(w, kCreation));
    char text[32];
    // The returned length leaves out the terminating null, so "order" gives 5 although six bytes
    // are written.
    EXPECT_EQ(GetWindowText(w, text, sizeof text), 5);
    EXPECT_STREQ(text, "order");
    EXPECT_FALSE(IsWindowVisible(w));
}

TEST_F(Windows, CreateReturningMinusOneOrNcCreateFalseAbortsTheCreation) {
    // The answer names no window because it has to be in place before the call that makes the
    // window, when there is no handle yet.
    answers().push_back({nullptr, WM_CREATE, -1});
    EXPECT_EQ(topLevel("refused"), nullptr);
    // The half-made window was destroyed properly.
    constexpr UINT kCreateUndone[] = {WM_CREATE, WM_DESTROY, WM_NCDESTROY};
    EXPECT_TRUE(gotInOrder(nullptr, kCreateUndone));
    EXPECT_EQ(GetTopWindow(nullptr), nullptr);

    // Both lists must be emptied between the two attempts: the old answer would still stand, and
    // the log would still hold the first attempt's WM_CREATE, which the second check must not
    // find.
    answers().clear();
    received().clear();
    answers().push_back({nullptr, WM_NCCREATE, FALSE});
    EXPECT_EQ(topLevel("refused"), nullptr);
    // WM_CREATE is among the messages looked for so that one sent by mistake shows up and breaks
    // the match with the expected list.
    constexpr UINT kCreateOrNcDestroy[] = {WM_CREATE, WM_NCDESTROY};
    constexpr UINT kNcCreateUndone[] = {WM_NCDESTROY}; // WM_CREATE never comes
    EXPECT_TRUE(sameSequence(messagesAmong(nullptr, kCreateOrNcDestroy), kNcCreateUndone));
}

TEST_F(Windows, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
    HWND top = topLevel();
    HWND a = child(top, 1, {0, 0, 10, 10});
    HWND a1 = child(a, 11, {0, 0, 5, 5});
    HWND b = child(top, 2, {10, 0, 20, 10});
    received().clear();
    ASSERT_TRUE(DestroyWindow(top));
    nameWindows({{top, "top"}, {a, "a"}, {a1, "a1"}, {b, "b"}});
    // WM_DESTROY goes down the tree, each window before its children and a's whole branch before
    // b. WM_NCDESTROY comes on the way back up, so a1 precedes a, and top is last. A procedure can
    // therefore still reach its children in WM_DESTROY, but no longer in WM_NCDESTROY.
    const Step destruction[] = {
        {top, WM_DESTROY},  {a, WM_DESTROY},   {a1, WM_DESTROY},  {b, WM_DESTROY},
        {a1, WM_NCDESTROY}, {a, WM_NCDESTROY}, {b, WM_NCDESTROY}, {top, WM_NCDESTROY},
    };
    EXPECT_TRUE(gotInOrder(destruction));
    for (HWND h : {top, a, a1, b})
        EXPECT_FALSE(IsWindow(h));
}

TEST_F(Windows, OwnedPopupsAreDestroyedBeforeTheirOwner) {
    HWND owner = topLevel("owner");
    // Without WS_CHILD the window passed as parent becomes the owner. The popup stays a top-level
    // window, and GetParent answers its owner.
    HWND popup = CreateWindowEx(0, kRecording, "popup", WS_POPUP, 0, 0, 50, 50, owner, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    received().clear();
    DestroyWindow(owner);
    nameWindows({{popup, "popup"}, {owner, "owner"}});
    // This is the reverse of parent and child, where the parent gets WM_DESTROY first.
    const Step destruction[] = {{popup, WM_DESTROY}, {owner, WM_DESTROY}};
    EXPECT_TRUE(gotInOrder(destruction));
}

TEST_F(Windows, ChildrenKeepCreationOrderAndRelationsHold) {
    HWND top = topLevel();
    HWND first = child(top, 100, {0, 0, 10, 10});
    HWND second = child(top, 101, {0, 0, 10, 10});
    HWND inner = child(second, 200, {0, 0, 5, 5});
    // A new child goes below its siblings, so GW_CHILD, the top of their Z order, is the one made
    // first, and GW_HWNDNEXT leads to the later ones. Top-level windows do the opposite: the
    // newest is on top.
    EXPECT_EQ(GetWindow(top, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
    EXPECT_EQ(GetParent(inner), second);
    EXPECT_EQ(GetParent(top), nullptr);
    EXPECT_TRUE(IsChild(top, inner));
    EXPECT_FALSE(IsChild(first, inner));
    // For a child window the HMENU argument of CreateWindowEx is its control id, which is how
    // child() sets it.
    EXPECT_EQ(GetDlgItem(top, 101), second);
    EXPECT_EQ(GetDlgCtrlID(inner), 200);
    EXPECT_EQ(GetAncestor(inner, GA_ROOT), top);
    SetLastError(0);
    EXPECT_EQ(CreateWindowEx(0, kRecording, "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
    SetLastError(0);
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(Windows, GeometryMapsBetweenClientWindowAndScreen) {
    HWND top = topLevel("geo", WS_POPUP | WS_BORDER | WS_VISIBLE, {100, 50, 300, 250});
    HWND c = child(top, 1, {10, 20, 60, 70});
    RECT r{};
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.bottom, 250);
    GetClientRect(top, &r);
    EXPECT_EQ(r.right, 198); // one-pixel border on each side
    GetWindowRect(c, &r);
    // The parent's left edge 100, plus its border 1, plus the child's offset 10 give 111; from the
    // top it is 50 + 1 + 20 = 71.
    EXPECT_EQ(r.left, 111);
    EXPECT_EQ(r.top, 71);
    POINT p{5, 5};
    ClientToScreen(c, &p);
    // The child has no border, so its client area starts at its own corner: 111 + 5 = 116 and 71 +
    // 5 = 76.
    EXPECT_EQ(p.x, 116);
    EXPECT_EQ(p.y, 76);
    POINT q{0, 0};
    // Mapped to the parent's client area, the parent's border and place on the screen drop out,
    // leaving the child's own offset.
    MapWindowPoints(c, top, &q, 1);
    EXPECT_EQ(q.x, 10);
    EXPECT_EQ(q.y, 20);

    received().clear();
    // The child was 50 by 50 at (10, 20), so this changes the place and the width together, and
    // both WM_MOVE and WM_SIZE are due.
    MoveWindow(c, 30, 40, 100, 50, TRUE);
    constexpr UINT kMoveAndSize[] = {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE};
    EXPECT_TRUE(gotInOrder(c, kMoveAndSize));
    received().clear();
    // The flags make the zeros count for nothing; without them the child would move to the corner
    // and shrink to no size.
    SetWindowPos(c, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(messages(c, {WM_MOVE, WM_SIZE}).empty()); // nothing changed, nothing said
}

TEST_F(Windows, ShowWindowAnswersThePreviousVisibility) {
    HWND w = topLevel("show", WS_OVERLAPPEDWINDOW);
    // The result is whether the window was visible before, not whether the call worked: hidden to
    // shown gives FALSE, shown to shown TRUE, shown to hidden TRUE.
    EXPECT_FALSE(ShowWindow(w, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_TRUE(ShowWindow(w, SW_SHOW));
    EXPECT_TRUE(ShowWindow(w, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(w));
    // child() sets WS_VISIBLE, so the FALSE below comes from w alone.
    HWND c = child(w, 1, {0, 0, 10, 10});
    EXPECT_FALSE(IsWindowVisible(c)); // a hidden parent hides its children
}

TEST_F(Windows, WindowFromPointFindsTheDeepestEnabledVisibleChild) {
    HWND top = topLevel("hit", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    HWND a = child(top, 1, {10, 10, 110, 110});
    // The rectangle counts from a's client area, so on the screen inner covers 10 + 10 = 20 up to
    // 10 + 50 = 60, and the point (25, 25) lies in it.
    HWND inner = child(a, 2, {10, 10, 50, 50});
    HWND hidden = child(top, 3, {150, 150, 190, 190}, WS_CHILD);
    HWND disabled = child(top, 4, {120, 10, 190, 60}, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    (void)hidden;
    (void)disabled;
    EXPECT_EQ(WindowFromPoint({25, 25}), inner);
    EXPECT_EQ(WindowFromPoint({100, 100}), a);
    // This point lies in the hidden child and the next one in the disabled child; the search
    // passes over both and ends at top.
    EXPECT_EQ(WindowFromPoint({160, 160}), top);
    EXPECT_EQ(WindowFromPoint({130, 20}), top);
    EXPECT_EQ(WindowFromPoint({500, 500}), GetDesktopWindow());
    // ChildWindowFromPoint looks at direct children only and does not pass over disabled ones, so
    // the point that gave top above gives the child here.
    EXPECT_EQ(ChildWindowFromPoint(top, {130, 20}), disabled);
}

TEST_F(Windows, TopLevelZOrderFollowsBringToTop) {
    HWND a = topLevel("a");
    HWND b = topLevel("b");
    EXPECT_EQ(GetTopWindow(nullptr), b);
    BringWindowToTop(a);
    EXPECT_EQ(GetTopWindow(nullptr), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    // Both windows have the fixture's default rectangle, so the Z order alone decides which one
    // the point finds.
    EXPECT_EQ(WindowFromPoint({200, 200}), a);
}

TEST_F(Windows, WindowLongsHoldStylesIdsProceduresAndExtraBytes) {
    HWND top = topLevel("longs", WS_POPUP);
    EXPECT_EQ(GetWindowLongPtr(top, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&recordingProc));
    SetWindowLongPtr(top, GWLP_USERDATA, 1234);
    EXPECT_EQ(GetWindowLongPtr(top, GWLP_USERDATA), 1234);
    // SetWindowLongPtr returns the value it replaces, so the border bit is still missing here and
    // shows only in the next read.
    EXPECT_EQ(SetWindowLongPtr(top, GWL_STYLE, WS_POPUP | WS_BORDER) & WS_BORDER, 0);
    EXPECT_NE(GetWindowLongPtr(top, GWL_STYLE) & WS_BORDER, 0);
    // A property is stored as a bare value under its name, so 7 need not be a real handle.
    // RemoveProp hands the value back, after which the name answers null.
    EXPECT_TRUE(SetProp(top, "x", reinterpret_cast<HANDLE>(7)));
    EXPECT_EQ(GetProp(top, "x"), reinterpret_cast<HANDLE>(7));
    EXPECT_EQ(RemoveProp(top, "x"), reinterpret_cast<HANDLE>(7));
    EXPECT_EQ(GetProp(top, "x"), nullptr);
}

TEST_F(Windows, FailingCallsLeaveTheReasonInGetLastError) {
    HWND top = topLevel("longs", WS_POPUP);
    HWND gone = topLevel("gone", WS_POPUP);
    DestroyWindow(gone);
    // The fixture's SetUp has already registered this name, so registering it again has to fail.
    WNDCLASS taken{};
    taken.lpfnWndProc = recordingProc;
    taken.lpszClassName = kRecording;
    MSG msg;
    struct Case {
        const char* call;
        std::function<bool()> fails;
        LONG error;
    };
    // Failure looks different from call to call: 0, FALSE or, for GetMessage, -1, so each case
    // tests its own value. The recording class asks for no extra bytes, which puts index 64 past
    // the end.
    const Case cases[] = {
        {"GetWindowLongPtr past the extra bytes", [&] { return GetWindowLongPtr(top, 64) == 0; }, ERROR_INVALID_INDEX},
        {"GetWindowLongPtr of a destroyed window", [&] { return GetWindowLongPtr(gone, GWL_STYLE) == 0; },
         ERROR_INVALID_WINDOW_HANDLE},
        {"RegisterClass of a name taken", [&] { return RegisterClass(&taken) == 0; }, ERROR_CLASS_ALREADY_EXISTS},
        {"RegisterClass of nothing", [] { return RegisterClass(nullptr) == 0; }, ERROR_INVALID_PARAMETER},
        {"PostThreadMessage to no thread", [] { return !PostThreadMessage(0x7FFFFFF, WM_USER, 0, 0); },
         ERROR_INVALID_THREAD_ID},
        {"GetMessage for a destroyed window", [&] { return GetMessage(&msg, gone, 0, 0) == -1; },
         ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const Case& c : cases) {
        // The code is cleared for each case, since one left by the case before could pass for this
        // one's.
        SetLastError(0);
        EXPECT_TRUE(c.fails()) << c.call;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error)) << c.call;
    }
}

TEST_F(Windows, EnableWindowSendsEnableAndTakesTheFocusAway) {
    HWND top = topLevel();
    HWND c = child(top, 1, {0, 0, 10, 10});
    SetFocus(c);
    received().clear();
    // EnableWindow answers whether the window was disabled before the call, hence FALSE here and
    // TRUE when it is enabled again below.
    EXPECT_FALSE(EnableWindow(c, FALSE));
    EXPECT_FALSE(IsWindowEnabled(c));
    EXPECT_NE(GetFocus(), c);
    // The focus goes first, so the child is still enabled when it hears of losing it.
    constexpr UINT kDisabling[] = {WM_KILLFOCUS, WM_ENABLE};
    EXPECT_TRUE(gotInOrder(c, kDisabling));
    EXPECT_TRUE(EnableWindow(c, TRUE));
    SetFocus(c);
    EXPECT_EQ(GetFocus(), c);
}

TEST_F(Windows, SetWindowPosOrdersShowsAndHides) {
    HWND top = topLevel("z", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND a = child(top, 1, {0, 0, 10, 10});
    HWND b = child(top, 2, {0, 0, 10, 10});
    HWND c = child(top, 3, {0, 0, 10, 10});
    // The order goes from a, b, c to b, c, a; the next call, which puts a after b, makes it b, a,
    // c.
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), b);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), a);
    SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); // just below b
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
    SetWindowPos(c, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    EXPECT_FALSE(IsWindowVisible(c));
    // Only the size is kept from changing here, so 5 and 6 count as the new place. The parent has
    // no border and sits at the screen's corner, so the child's left edge on the screen is 5 and
    // its right edge 5 + 10 = 15.
    SetWindowPos(c, nullptr, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    EXPECT_TRUE(IsWindowVisible(c));
    RECT r{};
    GetWindowRect(c, &r);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.right, 15); // the size was kept
}

TEST_F(Windows, MovingAChildRepaintsItsParentWhereItWas) {
    HWND top = topLevel("move", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 200, 200});
    HWND c = child(top, 1, {10, 10, 30, 30});
    // The first paints must be done before the move, or the parent would still have an update
    // region from its creation.
    drainAndForget();
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    MoveWindow(c, 100, 100, 20, 20, TRUE);
    ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
    // The region must cover the old place, from 10 to 30, but may be larger, hence bounds and not
    // equal values.
    EXPECT_LE(update.left, 10);
    EXPECT_GE(update.right, 30);
    EXPECT_TRUE(GetUpdateRect(c, &update, FALSE)); // and the child paints itself anew
    // UpdateWindow calls the procedure at once, past the queue. recordingProc passes WM_PAINT on
    // to DefWindowProc, which validates the region, so the parent has nothing left to paint.
    UpdateWindow(top);
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(messages(top, {WM_PAINT}).size(), 1u);
}

namespace {

// The one window destroyAgainProc acts on. It is a global because a window procedure cannot
// capture a test's variables; null switches the behaviour off.
HWND g_selfDestroying = nullptr;

// Destroys itself again when it loses the focus or the capture.
LRESULT destroyAgainProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
    // The call runs inside the DestroyWindow that took the focus or capture away. It comes before
    // the logging, so what it sends is logged ahead of the message that set it off.
    if ((m == WM_KILLFOCUS || m == WM_CAPTURECHANGED) && hwnd == g_selfDestroying)
        DestroyWindow(hwnd);
    return recordingProc(hwnd, m, wp, lp);
}

} // namespace

TEST_F(Windows, DestroyingAgainFromItsOwnMessagesIsHarmless) {
    HWND top = topLevel();
    HWND c = child(top, 1, {0, 0, 10, 10});
    SetWindowLongPtr(c, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&destroyAgainProc));
    g_selfDestroying = c;
    // The child holds both the focus and the capture, so its destruction can set off both
    // triggers.
    SetFocus(c);
    SetCapture(c);
    received().clear();
    EXPECT_TRUE(DestroyWindow(c));
    EXPECT_FALSE(IsWindow(c));
    constexpr UINT kDestroyedOnce[] = {WM_DESTROY, WM_NCDESTROY};
    EXPECT_TRUE(gotInOrder(c, kDestroyedOnce));
    EXPECT_EQ(GetFocus(), top); // a destroyed child leaves the focus to its parent
    g_selfDestroying = nullptr;
}
