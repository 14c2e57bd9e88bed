// An exception thrown by a window procedure, a hook or a timer procedure
// stops at the window system's entry and becomes the failure the caller
// understands; the entry-point helpers map exceptions to results.

#include <new>
#include <stdexcept>

#include "WindowFixture.h"
#include "platform/win32/ExceptionBarrier.h"

using namespace lyra::test;

namespace {

// Numbers from WM_USER up are left to the window class, so throwingProc gets these only when a
// test sends or posts them.
constexpr UINT kThrowBadAlloc = WM_USER + 1;
constexpr UINT kThrowOther = WM_USER + 2;
constexpr UINT kAnswerSeven = WM_USER + 3;

bool g_throwOnCreate = false;
int g_answered = 0;

// The throws differ on purpose: a std::exception with a text, std::bad_alloc, and an int, which a
// catch of std::exception would let through. kAnswerSeven shows that the window still works: its 7
// cannot be confused with the 0 that a throw turns into, and the counter shows delivery of posted
// messages.
LRESULT throwingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (g_throwOnCreate)
            throw std::runtime_error("creation failed");
        break;
    case kThrowBadAlloc:
        throw std::bad_alloc();
    case kThrowOther:
        throw 42;
    case kAnswerSeven:
        ++g_answered;
        return 7;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT throwingHook(int, WPARAM, LPARAM) { throw std::runtime_error("hook"); }

int g_timerCalls = 0;
void throwingTimer(HWND, UINT, UINT_PTR, DWORD) {
    ++g_timerCalls;
    throw std::bad_alloc();
}

const char* const kThrowing = "ThrowingWindow";

class Barrier : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // SetUp runs for each test, but a class name can be registered only once while it is in
        // use. The static makes the lambda run the first time only.
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = throwingProc;
            wc.lpszClassName = kThrowing;
            RegisterClass(&wc);
            return true;
        }();
        (void)registered;
        // The procedures are plain functions that keep their state in globals, which outlive the
        // fixture, so each test resets them.
        g_throwOnCreate = false;
        g_answered = 0;
        g_timerCalls = 0;
    }
    HWND throwing() { return topLevel("throwing", WS_POPUP, {0, 0, 50, 50}, kThrowing); }
};

} // namespace

TEST(ExceptionBarrierHelpers, MapWhatTheBodyThrowsToTheEntryPointsResult) {
    // std::bad_alloc becomes E_OUTOFMEMORY, the other two throws E_UNEXPECTED. Without a throw the
    // result passes through, so S_FALSE is not flattened to S_OK, and a body that returns nothing
    // counts as S_OK.
    EXPECT_EQ(lyra::guardHresult([]() -> HRESULT { throw std::bad_alloc(); }), E_OUTOFMEMORY);
    EXPECT_EQ(lyra::guardHresult([]() -> HRESULT { throw std::logic_error("x"); }), E_UNEXPECTED);
    EXPECT_EQ(lyra::guardHresult([]() -> HRESULT { throw 1; }), E_UNEXPECTED);
    EXPECT_EQ(lyra::guardHresult([] { return S_FALSE; }), S_FALSE);
    EXPECT_EQ(lyra::guardHresult([] {}), S_OK);

    // The first argument is the answer for a throw and is ignored otherwise. The last body has no
    // result of its own and still yields the fallback 9.
    EXPECT_EQ(lyra::guardResult(-5, []() -> int { throw std::bad_alloc(); }), -5);
    EXPECT_EQ(lyra::guardResult(-5, [] { return 3; }), 3);
    EXPECT_EQ(lyra::guardResult(ULONG{9}, [] { throw std::runtime_error("x"); }), 9u);
}

TEST_F(Barrier, AThrowingWindowProcedureAnswersZeroAndTheWindowLivesOn) {
    HWND w = throwing();
    ASSERT_TRUE(w);
    EXPECT_EQ(SendMessage(w, kThrowBadAlloc, 0, 0), 0);
    EXPECT_EQ(SendMessage(w, kThrowOther, 0, 0), 0);
    // CallWindowProc is another way into the procedure, and a throw must stop there too.
    EXPECT_EQ(CallWindowProc(throwingProc, w, kThrowBadAlloc, 0, 0), 0);
    EXPECT_EQ(CallWindowProc(throwingProc, w, kAnswerSeven, 0, 0), 7);

    EXPECT_TRUE(PostMessage(w, kThrowOther, 0, 0));
    EXPECT_TRUE(PostMessage(w, kAnswerSeven, 0, 0));
    drain(); // the second message is still delivered after the first threw

    EXPECT_TRUE(IsWindow(w));
    EXPECT_EQ(SendMessage(w, kAnswerSeven, 0, 0), 7);
    // One answer through CallWindowProc, one posted and one sent make three.
    EXPECT_EQ(g_answered, 3);
}

TEST_F(Barrier, AWindowWhoseCreationThrowsIsNotCreated) {
    g_throwOnCreate = true;
    EXPECT_EQ(throwing(), nullptr);
    // The second attempt shows that a failed creation leaves the class usable.
    g_throwOnCreate = false;
    EXPECT_NE(throwing(), nullptr);
}

TEST_F(Barrier, AThrowingHookDoesNotKeepTheMessageFromItsWindow) {
    HWND w = throwing();
    HHOOK hook = SetWindowsHookEx(WH_CALLWNDPROC, throwingHook, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    // A WH_CALLWNDPROC hook runs before the window procedure, so the 7 shows that the message went
    // on after the hook threw.
    EXPECT_EQ(SendMessage(w, kAnswerSeven, 0, 0), 7);
    EXPECT_EQ(g_answered, 1);
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
}

TEST_F(Barrier, AThrowingTimerProcedureLeavesTheLoopRunning) {
    HWND w = throwing();
    // Without a window the system picks the timer's id, and KillTimer needs the returned one.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, throwingTimer);
    ASSERT_TRUE(timer);
    // Moves the clock by 20 against an interval of 10, so the timer is due without any real
    // waiting.
    lyra::advanceClock(20);
    PostMessage(w, kAnswerSeven, 0, 0);
    drain();
    EXPECT_GE(g_timerCalls, 1);
    EXPECT_EQ(g_answered, 1);
    KillTimer(nullptr, timer);
}
