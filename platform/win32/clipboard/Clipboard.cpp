// One clipboard for the desktop. The state is locked because a worker thread
// may read it while the user-interface thread writes.

#include <map>
#include <mutex>
#include <thread>

#include "platform/win32/WinUser.h"

namespace {

// Keeps one process-wide table of memory blocks by format, with a record of which thread and
// window hold it open. Callers open it, empty it, set or get blocks and close it; these steps fail
// unless the calling thread has it open, while the format and window queries work at any time.
// Stored blocks belong to the table, which frees them when they are replaced or emptied.
struct Clipboard {
    std::mutex mutex;
    bool open = false;
    std::thread::id openThread;
    HWND openWindow = nullptr;
    HWND owner = nullptr;
    std::map<UINT, HGLOBAL> blocks;
};

Clipboard& clipboard() {
    static Clipboard c;
    return c;
}

// The caller holds the lock; only the thread that opened it may use it.
bool openedHere(const Clipboard& c) { return c.open && c.openThread == std::this_thread::get_id(); }

} // namespace

BOOL OpenClipboard(HWND owner) {
    Clipboard& c = clipboard();
    std::lock_guard lock(c.mutex);
    // Opening again from the same thread with the same window succeeds, but opens are not counted:
    // one CloseClipboard ends them all.
    if (c.open && !(openedHere(c) && c.openWindow == owner)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    c.open = true;
    c.openThread = std::this_thread::get_id();
    c.openWindow = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    Clipboard& c = clipboard();
    std::lock_guard lock(c.mutex);
    if (!openedHere(c)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The owner and the blocks stay, so the data outlives the close.
    c.open = false;
    c.openWindow = nullptr;
    return TRUE;
}

BOOL EmptyClipboard() {
    Clipboard& c = clipboard();
    std::lock_guard lock(c.mutex);
    if (!openedHere(c)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    for (auto& [format, block] : c.blocks)
        GlobalFree(block);
    c.blocks.clear();
    // Ownership changes hands here and not on opening, so a window that only reads never becomes
    // owner.
    c.owner = c.openWindow;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE memory) {
    Clipboard& c = clipboard();
    std::lock_guard lock(c.mutex);
    if (!openedHere(c) || !memory || (GlobalFlags(memory) & GMEM_INVALID_HANDLE)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Indexing creates a missing entry, so the checks above must come first or a refused call
    // would leave an empty format behind.
    HGLOBAL& slot = c.blocks[format];
    // Setting the handle that is already stored must not free it, as the slot would then keep a
    // dead block.
    if (slot && slot != memory)
        GlobalFree(slot);
    slot = memory;
    return memory;
}

HANDLE GetClipboardData(UINT format) {
    Clipboard& c = clipboard();
    std::lock_guard lock(c.mutex);
    if (!openedHere(c))
        return nullptr;
    auto it = c.blocks.find(format);
    return it == c.blocks.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    Clipboard& c = clipboard();
    std::lock_guard lock(c.mutex);
    return c.blocks.count(format) ? TRUE : FALSE;
}

int CountClipboardFormats() {
    Clipboard& c = clipboard();
    std::lock_guard lock(c.mutex);
    return static_cast<int>(c.blocks.size());
}

HWND GetClipboardOwner() {
    Clipboard& c = clipboard();
    std::lock_guard lock(c.mutex);
    return c.owner;
}

HWND GetOpenClipboardWindow() {
    Clipboard& c = clipboard();
    std::lock_guard lock(c.mutex);
    return c.open ? c.openWindow : nullptr;
}
