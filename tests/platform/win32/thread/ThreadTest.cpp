// Threads as callers see them through their handles: exit codes, held
// starts, priorities, waits and handle lifetime.

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <thread>

#include "platform/win32/Windows.h"

namespace {

// A routine that runs until released and then answers its code.
struct Gate {
    // The members that both threads touch while the routine runs are atomic.
    std::atomic<bool> open{false};
    std::atomic<bool> ran{false};
    std::atomic<DWORD> seenId{0};
    // Starts at a value that is neither SCHED_OTHER nor SCHED_IDLE, so a routine that never ran
    // cannot pass for either.
    std::atomic<int> seenPolicy{-1};
    // Not atomic: set it before CreateThread and leave it alone afterwards.
    DWORD code = 0;
};

DWORD gatedRoutine(LPVOID parameter) {
    auto* gate = static_cast<Gate*>(parameter);
    // Everything is recorded before the wait on the gate, so the values are complete once the
    // thread has ended.
    gate->ran = true;
    gate->seenId = GetCurrentThreadId();
    // Process id 0 asks for the calling thread's own policy.
    gate->seenPolicy = sched_getscheduler(0);
    while (!gate->open)
        std::this_thread::yield();
    return gate->code;
}

TEST(Thread, ExitCodeIsStillActiveUntilTheRoutineReturnsAndStaysReadableUntilTheHandleCloses) {
    Gate gate;
    gate.code = 42;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, gatedRoutine, &gate, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(GetThreadId(thread), id);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    // The gate is still shut, so the thread cannot end within the 20 ms however the machine is
    // loaded.
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);

    gate.open = true;
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(gate.seenId, id) << "the id known at creation is the thread's own";
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    // A timeout of 0 only polls the state, and the earlier successful wait must not have used it
    // up.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "an ended thread stays signalled";

    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_FALSE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
    EXPECT_FALSE(CloseHandle(thread)) << "a handle closes once";
}

TEST(Thread, ASuspendedThreadRunsOnlyWhenEverySuspensionIsResumed) {
    Gate gate;
    // Opened beforehand, so that only the suspension can keep the routine from finishing.
    gate.open = true;
    HANDLE thread = CreateThread(nullptr, 0, gatedRoutine, &gate, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    // Both calls answer the count as it was before: the held start counts 1, this call answers 1
    // and makes it 2, the first resume answers 2 and leaves 1, and the second answers 1 and lets
    // the thread run.
    EXPECT_EQ(SuspendThread(thread), 1u) << "a held thread can be held once more";
    EXPECT_EQ(ResumeThread(thread), 2u);
    EXPECT_EQ(WaitForSingleObject(thread, 30), WAIT_TIMEOUT);
    EXPECT_FALSE(gate.ran);
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(gate.ran);
    EXPECT_EQ(ResumeThread(thread), 0u) << "resuming a running or ended thread changes nothing";
    EXPECT_EQ(SuspendThread(thread), static_cast<DWORD>(-1)) << "a thread that ran cannot be held";
    CloseHandle(thread);
}

TEST(Thread, PrioritiesAreKeptAndTheIdleOneMakesTheThreadIdleScheduled) {
    struct Case {
        int priority;
        int policy;
    };
    const Case cases[] = {
        {THREAD_PRIORITY_IDLE, SCHED_IDLE},
        {THREAD_PRIORITY_LOWEST, SCHED_OTHER},
        {THREAD_PRIORITY_NORMAL, SCHED_OTHER},
        {THREAD_PRIORITY_HIGHEST, SCHED_OTHER},
    };
    for (const Case& c : cases) {
        // The gate lives for one pass of the loop, so the thread must have ended before the pass
        // does; the INFINITE wait below sees to that.
        Gate gate;
        gate.open = true;
        // Started held, so the priority is in place before the routine reads its scheduling
        // policy.
        HANDLE thread = CreateThread(nullptr, 0, gatedRoutine, &gate, CREATE_SUSPENDED, nullptr);
        ASSERT_NE(thread, nullptr);
        EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
        ASSERT_TRUE(SetThreadPriority(thread, c.priority));
        EXPECT_EQ(GetThreadPriority(thread), c.priority);
        ResumeThread(thread);
        WaitForSingleObject(thread, INFINITE);
        EXPECT_EQ(gate.seenPolicy, c.policy) << "priority " << c.priority;
        EXPECT_EQ(GetThreadPriority(thread), c.priority) << "an ended thread keeps its value";
        CloseHandle(thread);
    }
    // Static because the held thread keeps a pointer to it after the test has returned.
    static Gate never;
    HANDLE thread = CreateThread(nullptr, 0, gatedRoutine, &never, CREATE_SUSPENDED, nullptr);
    EXPECT_FALSE(SetThreadPriority(thread, 3)) << "not one of the levels";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GetThreadPriority(reinterpret_cast<HANDLE>(0x7777)), THREAD_PRIORITY_ERROR_RETURN);
    // Never resumed: the thread stays held.
    CloseHandle(thread);
}

TEST(Thread, ClosingTheHandleLetsTheThreadRunToItsEnd) {
    // Static so that the lambda can use it without a capture, which it needs to convert to a plain
    // thread routine. It is reset below in case the test is repeated in one process.
    static std::atomic<int> finished{0};
    finished = 0;
    Gate gate;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            gatedRoutine(parameter);
            finished = 1;
            return 0;
        },
        &gate, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The gate is still shut, so the thread is certain to be unfinished when its handle closes.
    EXPECT_TRUE(CloseHandle(thread));
    gate.open = true;
    // With the handle gone this flag is the only sign of the end. It is set after gatedRoutine has
    // returned, so the gate on this stack is no longer used when the loop stops.
    while (!finished)
        std::this_thread::yield();
    EXPECT_EQ(finished, 1);
}

TEST(Thread, TheCurrentThreadHandleNamesTheCaller) {
    EXPECT_EQ(GetThreadId(GetCurrentThread()), GetCurrentThreadId());
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_BELOW_NORMAL);
    // Later tests run on this same thread, so its priority is put back.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
    EXPECT_TRUE(CloseHandle(GetCurrentThread())) << "nothing to close";
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
}

} // namespace
