// Threads over std::thread, held in a table of handles.

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/win32/ExceptionBarrier.h"
#include "platform/win32/WinUser.h"
#include "platform/win32/thread/Threads.h"

namespace {

HANDLE const kCurrentThread = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-2));

struct ThreadObject {
    std::mutex mutex;
    std::condition_variable changed;
    DWORD suspendCount = 0;
    bool started = false; // left its suspended start (or was never held)
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
    int priority = THREAD_PRIORITY_NORMAL;
    DWORD id = 0;
    // Empty for threads that CreateThread did not start.
    std::thread thread;
    pthread_t native{};

    ~ThreadObject() {
        if (!thread.joinable())
            return;
        // The last reference goes either on the thread itself, at the end of
        // its routine, or elsewhere after that, when only its return is left.
        if (thread.get_id() == std::this_thread::get_id())
            thread.detach();
        else
            thread.join();
    }
};

// The scheduler's side of a priority; the value itself is what the thread
// reports. Only the idle class has a meaning of its own here.
void applyPriority(pthread_t native, int priority) {
    sched_param param{};
    param.sched_priority = 0;
    pthread_setschedparam(native, priority == THREAD_PRIORITY_IDLE ? SCHED_IDLE : SCHED_OTHER, &param);
}

struct HandleTable {
    std::mutex mutex;
    std::map<UINT_PTR, std::shared_ptr<ThreadObject>> threads;
    UINT_PTR next = 0x1000;
};

HandleTable& table() {
    static HandleTable* t = new HandleTable; // outlives every thread that ends after exit
    return *t;
}

thread_local std::shared_ptr<ThreadObject> t_self;

// The calling thread's own record, made on first use for threads that
// CreateThread did not start.
std::shared_ptr<ThreadObject> currentThreadObject() {
    if (!t_self) {
        t_self = std::make_shared<ThreadObject>();
        t_self->started = true;
        t_self->id = GetCurrentThreadId();
        t_self->native = pthread_self();
    }
    return t_self;
}

std::shared_ptr<ThreadObject> threadOf(HANDLE handle) {
    if (handle == kCurrentThread)
        return currentThreadObject();
    HandleTable& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.threads.find(reinterpret_cast<UINT_PTR>(handle));
    if (it == t.threads.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

HANDLE newHandle(std::shared_ptr<ThreadObject> object) {
    HandleTable& t = table();
    std::lock_guard lock(t.mutex);
    const UINT_PTR value = t.next;
    t.next += 4;
    t.threads.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

void runThread(std::shared_ptr<ThreadObject> self, LPTHREAD_START_ROUTINE routine, LPVOID parameter) {
    {
        std::unique_lock lock(self->mutex);
        self->id = GetCurrentThreadId();
        self->native = pthread_self();
        self->changed.notify_all();
        self->changed.wait(lock, [&] { return self->suspendCount == 0; });
        self->started = true;
        applyPriority(self->native, self->priority);
    }
    t_self = self;
    // An exception leaving the thread's routine would end the process; the
    // thread ends instead, its exit code saying it failed.
    const DWORD code =
        lyra::guardResult(static_cast<DWORD>(E_UNEXPECTED), [&]() -> DWORD { return routine(parameter); });
    t_self.reset();
    {
        std::lock_guard lock(self->mutex);
        self->exitCode = code;
        self->ended = true;
        self->changed.notify_all();
    }
}

} // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE routine, LPVOID parameter, DWORD flags,
                    LPDWORD threadId) {
    if (!routine) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_shared<ThreadObject>();
    object->suspendCount = (flags & CREATE_SUSPENDED) ? 1 : 0;
    {
        std::unique_lock lock(object->mutex);
        try {
            object->thread = std::thread(runThread, object, routine, parameter);
        } catch (const std::system_error&) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        object->changed.wait(lock, [&] { return object->id != 0; });
    }
    if (threadId)
        *threadId = object->id;
    return newHandle(std::move(object));
}

DWORD ResumeThread(HANDLE thread) {
    auto object = threadOf(thread);
    if (!object)
        return static_cast<DWORD>(-1);
    std::lock_guard lock(object->mutex);
    const DWORD previous = object->suspendCount;
    if (previous > 0 && --object->suspendCount == 0)
        object->changed.notify_all();
    return previous;
}

DWORD SuspendThread(HANDLE thread) {
    auto object = threadOf(thread);
    if (!object)
        return static_cast<DWORD>(-1);
    std::lock_guard lock(object->mutex);
    if (object->started) {
        SetLastError(ERROR_INVALID_FUNCTION);
        return static_cast<DWORD>(-1);
    }
    return object->suspendCount++;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    auto object = threadOf(thread);
    if (!object || !exitCode)
        return FALSE;
    std::lock_guard lock(object->mutex);
    *exitCode = object->exitCode;
    return TRUE;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
    static constexpr int kValid[] = {
        THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,  THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
        THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL};
    bool valid = false;
    for (int v : kValid)
        valid = valid || v == priority;
    if (!valid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto object = threadOf(thread);
    if (!object)
        return FALSE;
    std::lock_guard lock(object->mutex);
    object->priority = priority;
    // A held thread takes its priority when it starts; an ended one keeps
    // only the value.
    if (object->started && !object->ended)
        applyPriority(object->native, priority);
    return TRUE;
}

int GetThreadPriority(HANDLE thread) {
    auto object = threadOf(thread);
    if (!object)
        return THREAD_PRIORITY_ERROR_RETURN;
    std::lock_guard lock(object->mutex);
    return object->priority;
}

DWORD GetThreadId(HANDLE thread) {
    auto object = threadOf(thread);
    if (!object)
        return 0;
    std::lock_guard lock(object->mutex);
    return object->id;
}

HANDLE GetCurrentThread() { return kCurrentThread; }

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    auto object = threadOf(handle);
    if (!object)
        return WAIT_FAILED;
    std::unique_lock lock(object->mutex);
    const auto ended = [&] { return object->ended; };
    if (milliseconds == INFINITE) {
        object->changed.wait(lock, ended);
        return WAIT_OBJECT_0;
    }
    return object->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), ended) ? WAIT_OBJECT_0
                                                                                          : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE handle) {
    if (handle == kCurrentThread)
        return TRUE;
    std::shared_ptr<ThreadObject> released;
    {
        HandleTable& t = table();
        std::lock_guard lock(t.mutex);
        auto it = t.threads.find(reinterpret_cast<UINT_PTR>(handle));
        if (it == t.threads.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        released = std::move(it->second);
        t.threads.erase(it);
    }
    // Released outside the table's lock: the last reference may join.
    return TRUE;
}
