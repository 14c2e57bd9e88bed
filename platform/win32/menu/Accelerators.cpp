// Accelerator tables: keys that become WM_COMMAND before the focus window
// sees them.

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win32/WinUser.h"
#include "platform/win32/resource/Resources.h"

namespace {

// Guards both maps and the handle counter. It is not recursive, and addTable and find take it
// themselves, so neither may be called with it held.
std::mutex g_mutex;
std::map<HACCEL, std::vector<ACCEL>>& tables() {
    static std::map<HACCEL, std::vector<ACCEL>> map;
    return map;
}
// Resource tables are loaded once per module and id, as the system does.
std::map<std::pair<HMODULE, UINT>, HACCEL>& loaded() {
    static std::map<std::pair<HMODULE, UINT>, HACCEL> map;
    return map;
}
// Handles are plain numbers in steps of 4 (0x700010, then 0x700014), not addresses, and a
// destroyed table's number is not handed out again.
UINT_PTR g_next = 0x700010;

HACCEL addTable(std::vector<ACCEL> entries) {
    std::lock_guard lock(g_mutex);
    const auto h = reinterpret_cast<HACCEL>(g_next);
    g_next += 4;
    tables()[h] = std::move(entries);
    return h;
}

// Copies the entries out, so the caller can go through them after the lock is released. An unknown
// handle leaves out untouched.
bool find(HACCEL table, std::vector<ACCEL>& out) {
    std::lock_guard lock(g_mutex);
    auto it = tables().find(table);
    if (it == tables().end())
        return false;
    out = it->second;
    return true;
}

} // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
    if (!entries || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return addTable(std::vector<ACCEL>(entries, entries + count));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    std::lock_guard lock(g_mutex);
    if (!tables().erase(table))
        return FALSE;
    // Drops the cached handle as well, otherwise LoadAccelerators would go on answering a
    // destroyed table. Each load makes a new handle, so one match is enough.
    for (auto it = loaded().begin(); it != loaded().end(); ++it)
        if (it->second == table) {
            loaded().erase(it);
            break;
        }
    return TRUE;
}

int CopyAcceleratorTable(HACCEL table, LPACCEL entries, int count) {
    std::vector<ACCEL> all;
    if (!find(table, all))
        return 0;
    // Without a buffer the answer is the number of entries, so a caller can size one first.
    if (!entries)
        return static_cast<int>(all.size());
    const int n = std::min(count, static_cast<int>(all.size()));
    for (int i = 0; i < n; ++i)
        entries[i] = all[static_cast<std::size_t>(i)];
    return n;
}

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const auto id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
    {
        // The lock ends with this block because addTable below takes it again.
        std::lock_guard lock(g_mutex);
        if (auto it = loaded().find({instance, id}); it != loaded().end())
            return it->second;
    }
    // A missing or empty resource is not remembered, so the next call looks it up again.
    const lyra::AcceleratorResource* r = lyra::findAccelerators(instance, id);
    if (!r || r->entries.empty())
        return nullptr;
    std::vector<ACCEL> entries;
    for (const lyra::AcceleratorEntry& e : r->entries)
        entries.push_back(ACCEL{e.flags, e.key, e.cmd});
    const HACCEL h = addTable(std::move(entries));
    std::lock_guard lock(g_mutex);
    loaded()[{instance, id}] = h;
    return h;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg) {
    if (!msg || !IsWindow(hwnd))
        return 0;
    const UINT m = msg->message;
    const bool keyDown = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
    const bool character = m == WM_CHAR || m == WM_SYSCHAR;
    if (!keyDown && !character)
        return 0;
    // Works on a copy, so a WM_COMMAND handler may destroy the table while its message is still
    // being sent.
    std::vector<ACCEL> entries;
    if (!find(table, entries))
        return 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    for (const ACCEL& a : entries) {
        if (a.fVirt & FVIRTKEY) {
            // Virtual keys match key-down messages with exactly the modifiers asked for.
            if (!keyDown || a.key != (msg->wParam & 0xFFFF))
                continue;
            // Modifiers must match both ways: an entry for Ctrl+S does not fire on Ctrl+Shift+S,
            // since Shift is down but not asked for.
            if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != ctrl ||
                ((a.fVirt & FALT) != 0) != alt)
                continue;
        } else {
            // Characters match character messages; Alt picks WM_SYSCHAR.
            if (!character || a.key != (msg->wParam & 0xFFFF))
                continue;
            // Shift and Ctrl are not compared here, because the character itself already reflects
            // them.
            if (((a.fVirt & FALT) != 0) != (m == WM_SYSCHAR))
                continue;
        }
        // The 1 in the high word marks the command as coming from an accelerator. The first
        // matching entry wins, and the result 1 tells the message loop not to translate or
        // dispatch the message further.
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
