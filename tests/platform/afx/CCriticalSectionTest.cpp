/*
 * Checks that a critical section can be taken again by the thread that holds it, that other
 * threads stay out until the last matching Unlock, and that CSingleLock releases what it took.
 * Results cross threads through atomics or are read only after join.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/afx/CCriticalSection.h"
#include "platform/afx/CSingleLock.h"
#include "support/ThreadProbe.h"

TEST(CriticalSection, TheOwningThreadMayTakeItAgain) {
    CCriticalSection cs;
    ASSERT_TRUE(cs.Lock());
    ASSERT_TRUE(cs.Lock());
    ASSERT_TRUE(cs.Unlock()); // still held once
    // 0 means that the other thread has not published its id yet.
    std::atomic<pid_t> tid{0};
    std::atomic<bool> gotIt{false};
    std::thread other([&] {
        tid = lyra::test::currentThreadId();
        CSingleLock lock(&cs, TRUE);
        gotIt = true;
    });
    while (tid == 0)
        std::this_thread::yield();
    // The other thread goes to sleep in Lock: proof that it waits, where a
    // lock given up by the first Unlock would have let it through.
    EXPECT_TRUE(lyra::test::waitUntilAsleep(tid, [&] { return gotIt.load(); }));
    EXPECT_FALSE(gotIt.load());
    cs.Unlock();
    other.join();
    EXPECT_TRUE(gotIt.load());
}

TEST(CriticalSection, SerialisesConcurrentWriters) {
    CCriticalSection cs;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                CSingleLock lock(&cs, TRUE);
                // Reading and writing in separate steps lets an update get lost if two threads are
                // inside together; 4 threads of 10000 steps must give exactly 40000.
                const long seen = counter;
                counter = seen + 1;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 40000);
}

TEST(SingleLock, UnlocksOnceAndOnlyWhatItTook) {
    CCriticalSection cs;
    {
        CSingleLock lock(&cs);
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_TRUE(lock.Lock());
        EXPECT_TRUE(lock.IsLocked());
        EXPECT_TRUE(lock.Unlock());
        EXPECT_FALSE(lock.IsLocked());
    }
    std::atomic<bool> gotIt{false};
    // Another thread has to try, because this one could take cs again even if it were still held.
    std::thread([&] {
        CSingleLock lock(&cs, TRUE);
        gotIt = true;
    }).join();
    EXPECT_TRUE(gotIt.load());
}
