// Class-library threads: workers and thread objects, their exit codes, held
// starts, priorities, module state and who deletes the object when.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/afx/CException.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/thread/CWinThread.h"

namespace {

// What the threads of a test did, in order, from any thread.
struct Log {
    // Guards lines: the test thread may poll get() while another thread is inside add().
    std::mutex mutex;
    std::vector<std::string> lines;
    void add(std::string line) {
        std::lock_guard lock(mutex);
        lines.push_back(std::move(line));
    }
    // Returns a copy made under the lock, so the caller can compare it while threads go on adding.
    std::vector<std::string> get() {
        std::lock_guard lock(mutex);
        return lines;
    }
};

// Thread functions and LoggingThread have no way to the fixture, so they log through this pointer.
// It is null outside a test, so a thread that logs has to finish before its test does.
Log* g_log = nullptr;
// Holds worker() in its loop until a test sets it, so a test can check for a running thread
// without a race.
std::atomic<bool> g_release{false};

// The object must outlive its thread, so callers clear m_bAutoDelete first: m_hThread is read
// again in each round.
void waitUntilEnded(CWinThread* thread) {
    // As the page waits for its idle thread: in slices until the exit code
    // says the thread has ended.
    DWORD code = STILL_ACTIVE;
    // A failed query ends the wait too. The exit codes used here differ from STILL_ACTIVE; a
    // thread that answered that value would keep the loop going.
    while (GetExitCodeThread(thread->m_hThread, &code) && code == STILL_ACTIVE)
        Sleep(1);
}

UINT worker(LPVOID parameter) {
    g_log->add("worker");
    while (!g_release)
        std::this_thread::yield();
    // The parameter carries a number, not an address: 17 goes in as a pointer and comes out as
    // exit code 17.
    return static_cast<UINT>(reinterpret_cast<UINT_PTR>(parameter));
}

class ThreadTest : public testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        // A test that let its worker go leaves this true; without the reset the next worker would
        // not wait.
        g_release = false;
    }
    void TearDown() override { g_log = nullptr; }
    Log log;
};

TEST_F(ThreadTest, AWorkersExitCodeIsItsFunctionsAnswerAndItsKeptObjectOutlivesTheThread) {
    CWinThread* thread =
        AfxBeginThread(worker, reinterpret_cast<LPVOID>(UINT_PTR{17}), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    // Cleared while the thread is still held. Once running, it could end and delete its object
    // before this line was reached.
    thread->m_bAutoDelete = FALSE;
    EXPECT_NE(thread->m_nThreadID, 0u);
    EXPECT_TRUE(log.get().empty()) << "held until resumed";
    // ResumeThread answers the suspend count from before the call: 1 for a thread held once.
    EXPECT_EQ(thread->ResumeThread(), 1u);
    DWORD code = 0;
    // g_release is still false, so the thread cannot have ended, whether or not worker() has been
    // entered yet.
    ASSERT_TRUE(GetExitCodeThread(*thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    g_release = true;
    waitUntilEnded(thread);
    ASSERT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
    EXPECT_EQ(code, 17u);
    EXPECT_EQ(log.get(), std::vector<std::string>{"worker"});
    delete thread;
}

// Thrown by pointer, as the class library's exceptions are, so whoever catches it has to free it.
UINT throwingWorker(LPVOID) { throw new CUserException; }

TEST_F(ThreadTest, AnExceptionLeavingTheThreadEndsOnlyTheThreadAndIsFreed) {
    CWinThread* thread = AfxBeginThread(throwingWorker, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    waitUntilEnded(thread);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
    // E_UNEXPECTED is a negative HRESULT while exit codes are unsigned; the cast compares the same
    // bits.
    EXPECT_EQ(code, static_cast<DWORD>(E_UNEXPECTED));
    delete thread;
}

// A thread object that tells what happens to it.
class LoggingThread : public CWinThread {
    DECLARE_DYNCREATE(LoggingThread)

public:
    // Runs before the base destructor, so the handle and id can still be read. A thread that
    // deletes its own object has no exit code yet and logs "running".
    ~LoggingThread() override {
        DWORD code = 0;
        GetExitCodeThread(m_hThread, &code);
        g_log->add(std::string("deleted on ") + (GetCurrentThreadId() == m_nThreadID ? "own" : "other") + " thread, " +
                   (code == STILL_ACTIVE ? "running" : "ended"));
    }
    BOOL InitInstance() override {
        g_log->add(AfxGetThread() == this ? "init, current" : "init, not current");
        // The queue exists from here on, so the thread can be posted to.
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        // Set after the peek has made the queue. Set earlier, it would let a test post WM_QUIT to
        // a thread that cannot take it yet.
        ready = true;
        return s_initSucceeds;
    }
    int Run() override {
        g_log->add("run");
        return CWinThread::Run();
    }
    int ExitInstance() override {
        g_log->add("exit");
        // The added 100 shows that the code passed through here: 7 from WM_QUIT becomes 107, and a
        // failed start gives 0 + 100.
        return CWinThread::ExitInstance() + 100;
    }

    // Static because the object is created from its runtime class, with no arguments. Tests set it
    // before they resume the thread.
    static inline bool s_initSucceeds = true;
    std::atomic<bool> ready{false};
};

IMPLEMENT_DYNCREATE(LoggingThread, CWinThread)

TEST_F(ThreadTest, AThreadObjectRunsItsMessageLoopUntilQuitAndAnswersExitInstance) {
    LoggingThread::s_initSucceeds = true;
    auto* thread = static_cast<LoggingThread*>(
        AfxBeginThread(RUNTIME_CLASS(LoggingThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(thread->IsKindOf(RUNTIME_CLASS(LoggingThread)));
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    while (!thread->ready)
        std::this_thread::yield();
    ASSERT_TRUE(PostThreadMessage(thread->m_nThreadID, WM_QUIT, 7, 0));
    waitUntilEnded(thread);
    DWORD code = 0;
    GetExitCodeThread(thread->m_hThread, &code);
    EXPECT_EQ(code, 107u) << "WM_QUIT's code through ExitInstance";
    delete thread;
    EXPECT_EQ(log.get(), (std::vector<std::string>{"init, current", "run", "exit", "deleted on other thread, ended"}));
}

TEST_F(ThreadTest, AFailedInitInstanceEndsTheThreadThroughExitInstanceWithoutItsLoop) {
    LoggingThread::s_initSucceeds = false;
    auto* thread = static_cast<LoggingThread*>(
        AfxBeginThread(RUNTIME_CLASS(LoggingThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    ASSERT_NE(thread, nullptr);
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    waitUntilEnded(thread);
    DWORD code = 0;
    GetExitCodeThread(thread->m_hThread, &code);
    EXPECT_EQ(code, 100u);
    delete thread;
    EXPECT_EQ(log.get(), (std::vector<std::string>{"init, current", "exit", "deleted on other thread, ended"}));
}

TEST_F(ThreadTest, AnAutoDeletedThreadDeletesItsObjectOnItsOwnThreadAtItsEnd) {
    // Set again because the value is shared by the tests and another one sets it to false.
    LoggingThread::s_initSucceeds = true;
    auto* thread = static_cast<LoggingThread*>(
        AfxBeginThread(RUNTIME_CLASS(LoggingThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(thread->m_bAutoDelete) << "the default";
    // A handle of our own, since the object closes its handle when it goes.
    const DWORD id = thread->m_nThreadID;
    thread->ResumeThread();
    while (!thread->ready)
        std::this_thread::yield();
    // From here on the thread may delete the object at any moment, so the rest of the test reads
    // only the log.
    PostThreadMessage(id, WM_QUIT, 0, 0);
    // There is no object left to wait on, so the fourth line marks the end. The limit of 5000
    // rounds turns a missing line into a failed comparison instead of a hang.
    for (int i = 0; i < 5000 && log.get().size() < 4; ++i)
        Sleep(1);
    EXPECT_EQ(log.get(), (std::vector<std::string>{"init, current", "run", "exit", "deleted on own thread, running"}));
}

TEST_F(ThreadTest, TheThreadStartsAtItsPriorityInTheModuleStateOfItsStarter) {
    // Static so that the lambda can use them without a capture; only a captureless lambda converts
    // to a plain thread function.
    static std::atomic<AFX_MODULE_STATE*> seen{nullptr};
    static std::atomic<int> priority{0};
    AFX_MODULE_STATE other(TRUE, nullptr);
    CWinThread* thread;
    {
        // Current only inside this block. The thread is resumed after the earlier state is back,
        // so seeing &other proves that the state was taken when the thread was created.
        AFX_MANAGE_STATE(&other);
        thread = AfxBeginThread(
            [](LPVOID) -> UINT {
                seen = AfxGetModuleState();
                priority = GetThreadPriority(GetCurrentThread());
                return 0;
            },
            nullptr, THREAD_PRIORITY_IDLE, 0, CREATE_SUSPENDED);
    }
    ASSERT_NE(thread, nullptr);
    thread->m_bAutoDelete = FALSE;
    EXPECT_EQ(thread->GetThreadPriority(), THREAD_PRIORITY_IDLE);
    thread->ResumeThread();
    waitUntilEnded(thread);
    EXPECT_EQ(seen, &other);
    EXPECT_EQ(priority, THREAD_PRIORITY_IDLE);
    delete thread;
}

TEST_F(ThreadTest, TheApplicationObjectStandsForTheThreadThatMadeIt) {
    AFX_MODULE_STATE state(TRUE, nullptr);
    AFX_MANAGE_STATE(&state);
    CWinApp app(&state, "App");
    EXPECT_EQ(AfxGetThread(), &app);
    EXPECT_EQ(app.m_nThreadID, GetCurrentThreadId());
    EXPECT_FALSE(app.m_bAutoDelete);
}

} // namespace
