// Messages: queues, filters, posting across threads, paint and timers.

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "MessageSequence.h"
#include "WindowFixture.h"
#include "support/ThreadProbe.h"

using namespace lyra::test;

namespace {

// Exercises the Win32 message calls on windows made by the fixture: posting, peeking, sending,
// quitting, painting and timers. The test thread acts as the GUI thread, so its queue moves only
// when the test itself peeks, gets or sends. Cross-thread cases start a helper that posts, sends
// or moves the clock while the test thread sleeps or pumps; the helpers capture locals by
// reference and are joined before those go away. Timer cases step time with advanceClock. Two
// window procedures are installed with SetWindowLongPtr where a handler must itself send or run a
// loop.
class Messages : public WindowTest {};

} // namespace

TEST_F(Messages, PeekTakesInOrderAndHonoursFiltersAndRemoval) {
    HWND a = topLevel("a", WS_POPUP);
    HWND b = topLevel("b", WS_POPUP);
    PostMessage(a, WM_USER + 1, 0, 0);
    PostMessage(b, WM_USER + 2, 0, 0);
    PostMessage(a, WM_USER + 3, 0, 0);
    MSG msg;
    // The window filter skips message 1, which is older but belongs to a. PM_NOREMOVE leaves
    // message 2 queued, so the last successful peek finds it again.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2u);
    // Equal bounds select a single message number. Message 3 is taken out from behind 1 and 2,
    // which keep their order.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 3u);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1u);
    EXPECT_EQ(msg.hwnd, a);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Messages, APostFromAnotherThreadWakesTheLoop) {
    HWND w = topLevel("wake", WS_POPUP);
    // The post comes once this thread sleeps in GetMessage, so it is the post
    // that wakes it.
    const pid_t loop = lyra::test::currentThreadId();
    std::thread poster([&] {
        lyra::test::waitUntilAsleep(loop);
        PostMessage(w, WM_USER + 7, 1, 2);
    });
    MSG msg;
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), TRUE); // blocks until the post
    EXPECT_EQ(msg.message, WM_USER + 7u);
    EXPECT_EQ(msg.lParam, 2);
    poster.join();
}

TEST_F(Messages, SendFromAnotherThreadRunsOnTheWindowsThread) {
    HWND w = topLevel("send", WS_POPUP);
    // Zero means no answer yet, which ends the loop below only because the prepared reply, 42, is
    // not zero.
    std::atomic<LRESULT> answer{0};
    answers().push_back({w, WM_USER + 9, 42});
    // SendMessage to a window of another thread blocks until that thread has run the window
    // procedure, so the call needs a thread of its own while this one peeks.
    std::thread sender([&] { answer = SendMessage(w, WM_USER + 9, 0, 0); });
    MSG msg;
    // The call is run when this thread looks at its messages.
    while (answer == 0)
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    sender.join();
    EXPECT_EQ(answer, 42);
    ASSERT_FALSE(received().empty());
    EXPECT_EQ(received().back().message, WM_USER + 9u);
}

namespace {

// A window of another thread that answers WM_USER + 3 by sending WM_USER + 9
// back to the window in lParam, as a page answering its host does.
LRESULT sendingBackProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
    // The first sender is still blocked in its own SendMessage when this call reaches it, so the
    // call completes only if that wait runs incoming sends. The added 1 shows that the reply came
    // through here.
    if (m == WM_USER + 3)
        return SendMessage(reinterpret_cast<HWND>(lp), WM_USER + 9, 0, 0) + 1;
    // DestroyWindow works only on the thread that owns the window, so the test asks by message.
    // The quit message then ends that thread's GetMessage loop and lets it be joined.
    if (m == WM_USER + 4) {
        DestroyWindow(hwnd);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, m, wp, lp);
}

} // namespace

TEST_F(Messages, ThreadsSendingToEachOtherRunTheCallsSentWhileTheyWait) {
    HWND mine = topLevel("mine", WS_POPUP);
    answers().push_back({mine, WM_USER + 9, 42});
    std::atomic<HWND> theirs{nullptr};
    std::thread other([&] {
        HWND w = CreateWindowEx(0, lyra::test::kRecording, "theirs", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
        SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&sendingBackProc));
        // Stored last: a non-null handle tells the spinning test thread that the window exists and
        // already has sendingBackProc.
        theirs = w;
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0) > 0)
            DispatchMessage(&msg);
    });
    while (!theirs)
        std::this_thread::yield();
    // A deadlock here ends the test binary instead of hanging it.
    std::mutex watch;
    std::condition_variable finishedChanged;
    bool finished = false;
    std::thread watchdog([&] {
        std::unique_lock lock(watch);
        // The predicate is checked before waiting, so a finish that comes before the watchdog gets
        // here is not missed. The result is false only if five seconds pass with finished still
        // unset.
        if (!finishedChanged.wait_for(lock, std::chrono::seconds(5), [&] { return finished; })) {
            std::fputs("threads sending to each other deadlocked\n", stderr);
            std::abort();
        }
    });
    // This thread blocks here while the other handles WM_USER + 3 and sends WM_USER + 9 back. That
    // call runs on this thread inside the wait and yields 42; the other thread adds 1, giving 43.
    const LRESULT answer = SendMessage(theirs, WM_USER + 3, 0, reinterpret_cast<LPARAM>(mine));
    {
        std::lock_guard lock(watch);
        finished = true;
    }
    finishedChanged.notify_all();
    watchdog.join();
    EXPECT_EQ(answer, 43);
    EXPECT_EQ(messages(mine, {WM_USER + 9}), (std::vector<UINT>{WM_USER + 9}));
    SendMessage(theirs, WM_USER + 4, 0, 0);
    other.join();
    EXPECT_FALSE(IsWindow(theirs));
}

TEST_F(Messages, QuitEndsGetMessageWithItsCode) {
    PostQuitMessage(3);
    MSG msg;
    // GetMessage returns FALSE for WM_QUIT but still fills in msg, with the exit code in wParam.
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(Messages, PaintIsMadeLazilyFromTheInvalidAreaAndEndsWithBeginPaint) {
    HWND w = topLevel("paint", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    // Clears what creating and showing the window left behind, so the checks below see only the
    // invalidation made here.
    drainAndForget();
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    RECT r{10, 10, 20, 20};
    InvalidateRect(w, &r, TRUE);
    InvalidateRect(w, &r, TRUE); // one area, one message
    PostMessage(w, WM_USER, 0, 0);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 0u); // posted messages come before paint
    // Taking WM_PAINT with PM_REMOVE does not validate the window: GetUpdateRect still reports the
    // area afterwards, and it is the dispatch that empties it.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.bottom, 20);
    DispatchMessage(&msg); // DefWindowProc's BeginPaint validates
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    constexpr UINT kPaint[] = {WM_PAINT, WM_ERASEBKGND}; // BeginPaint erases
    EXPECT_TRUE(gotInOrder(w, kPaint));
}

TEST_F(Messages, HiddenWindowsAreNotPaintedUntilShown) {
    HWND w = topLevel("hidden", WS_POPUP, {0, 0, 50, 50});
    InvalidateRect(w, nullptr, TRUE);
    MSG msg;
    // The filter keeps other messages, such as those from showing the window, out of the answer.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    ShowWindow(w, SW_SHOWNA);
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(Messages, TimersFireOnTheManualClockOnceHoweverLate) {
    HWND w = topLevel("timer", WS_POPUP);
    drainAndForget();
    ASSERT_EQ(SetTimer(w, 5, 100, nullptr), 5u);
    MSG msg;
    // One unit short of the period of 100; the next step of 1 reaches it exactly.
    lyra::advanceClock(99);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    lyra::advanceClock(1);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, w);
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    lyra::advanceClock(1000); // ten periods late: still one message
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_TRUE(KillTimer(w, 5));
    lyra::advanceClock(1000);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_FALSE(KillTimer(w, 5));
}

TEST_F(Messages, GetMessageSleepsUntilTheClockBringsATimer) {
    HWND w = topLevel("timer", WS_POPUP);
    drainAndForget();
    SetTimer(w, 1, 200, nullptr);
    const pid_t loop = lyra::test::currentThreadId();
    // The clock moves only after the loop thread is asleep, so GetMessage has to notice an advance
    // made during its wait, not a timer already due on entry.
    std::thread clock([&] {
        lyra::test::waitUntilAsleep(loop);
        lyra::advanceClock(200);
    });
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    clock.join();
    KillTimer(w, 1);
}

TEST_F(Messages, ADestroyedWindowsTimersAndSendsGoNowhere) {
    HWND w = topLevel("gone", WS_POPUP);
    SetTimer(w, 1, 10, nullptr);
    DestroyWindow(w);
    // Ten periods of the timer, so it would be due by now had it outlived its window.
    lyra::advanceClock(100);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    // Cleared before each call, since the failed send leaves the very code that the failed post is
    // expected to set.
    SetLastError(0);
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    SetLastError(0);
    EXPECT_FALSE(PostMessage(w, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

namespace {

// Number of nestingProc loops now open; it is back at zero once they have all returned.
int g_nestedDepth = 0;
// Depth of each loop in the order in which they ended.
std::vector<int> g_ended;

// A message handled by running another message loop inside, as a modal
// dialog does; the innermost loop posts one end message per open loop.
LRESULT nestingProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
    if (m != WM_USER + 1)
        return DefWindowProc(hwnd, m, wp, lp);
    // Kept in a local because deeper levels change the global while this one waits in its loop.
    const int depth = ++g_nestedDepth;
    // Depths 1 and 2 each post another start message, which their own loop dispatches to open the
    // next level. Depth 3 posts three end messages instead, one for each open loop.
    if (depth < 3)
        PostMessage(hwnd, WM_USER + 1, 0, 0);
    else
        for (int i = 0; i < depth; ++i)
            PostMessage(hwnd, WM_USER + 2, 0, 0);
    MSG msg;
    // An end message stops the loop that takes it and is not dispatched, so the rest stay queued
    // for the outer loops. Depth 3 takes the first and returns into depth 2's DispatchMessage,
    // whose loop then takes the second.
    while (GetMessage(&msg, nullptr, 0, 0) && msg.message != WM_USER + 2)
        DispatchMessage(&msg);
    g_ended.push_back(depth);
    --g_nestedDepth;
    return 0;
}

} // namespace

TEST_F(Messages, ModalLoopsNestAndTheInnerEndsFirst) {
    HWND w = topLevel("modal", WS_POPUP);
    SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&nestingProc));
    // A send to a window of the same thread calls the procedure directly, so all three loops have
    // ended when this returns.
    SendMessage(w, WM_USER + 1, 0, 0);
    EXPECT_EQ(g_ended, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(g_nestedDepth, 0);
}
