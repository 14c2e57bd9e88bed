/*
 * Keeps one process-wide list of window classes behind a single mutex and answers lookups by name
 * or atom. Both kinds of registration end in add, which refuses a second class of the same name
 * for the same instance and hands out the next atom. Lookups prefer the module's own class and
 * then fall back to a global one. The list shares ownership of its entries, so a class can be
 * unregistered while windows still use it.
 */
#include "platform/win32/window/WindowClass.h"

#include "platform/win32/Module.h"
#include "platform/win32/controls/SystemClasses.h"

#include <mutex>
#include <vector>

namespace lyra {

namespace {

// Guards the list and the atom counter. The helpers find and classes do not lock, so their callers
// must already hold it.
std::mutex g_mutex;
std::vector<std::shared_ptr<WindowClass>>& classes() {
    // Built on first use, so classes can be registered during static initialization whatever the
    // order of the source files.
    static std::vector<std::shared_ptr<WindowClass>> list;
    return list;
}
ATOM g_nextAtom = 0xC000;

bool sameName(const std::string& a, LPCSTR b) {
    // An atom passed in place of a name is a small number, not an address, and must not be read as
    // a string.
    if (IS_INTRESOURCE(b))
        return false;
    std::size_t i = 0;
    for (; b[i]; ++i) {
        if (i >= a.size())
            return false;
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    // Both strings must end together: "Edi" against the stored "Edit" stops at 3 of 4 characters
    // and fails.
    return i == a.size();
}

bool isGlobal(const WindowClass& c) { return (c.style & CS_GLOBALCLASS) != 0 || c.instance == nullptr; }

std::shared_ptr<WindowClass> find(HINSTANCE instance, LPCSTR name, bool exactModule) {
    for (auto& c : classes()) {
        const bool nameMatches =
            IS_INTRESOURCE(name) ? c->atom == reinterpret_cast<ULONG_PTR>(name) : sameName(c->name, name);
        if (nameMatches && c->instance == instance)
            return c;
    }
    // Two passes let a module's own class win over a global one of the same name that was
    // registered earlier.
    if (exactModule)
        return nullptr;
    for (auto& c : classes()) {
        const bool nameMatches =
            IS_INTRESOURCE(name) ? c->atom == reinterpret_cast<ULONG_PTR>(name) : sameName(c->name, name);
        if (nameMatches && isGlobal(*c))
            return c;
    }
    return nullptr;
}

ATOM add(const WNDCLASS& wc, HINSTANCE instance) {
    if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !wc.lpfnWndProc)
        return 0;
    // Held from the duplicate check to the insertion, so two threads cannot both register the same
    // name.
    std::lock_guard lock(g_mutex);
    if (find(instance, wc.lpszClassName, true))
        return 0;
    auto c = std::make_shared<WindowClass>();
    c->name = wc.lpszClassName;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->classExtra = wc.cbClsExtra;
    c->windowExtra = wc.cbWndExtra;
    c->instance = instance;
    c->icon = wc.hIcon;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName))
        c->menuName = wc.lpszMenuName;
    c->atom = g_nextAtom++;
    classes().push_back(c);
    return c->atom;
}

} // namespace

ATOM registerSystemClass(const WNDCLASS& wc) {
    WNDCLASS global = wc;
    global.style |= CS_GLOBALCLASS;
    return add(global, nullptr);
}

std::shared_ptr<const WindowClass> findWindowClass(HINSTANCE instance, LPCSTR name) {
    // Must come before the lock: registering a system class takes the same mutex, which is not
    // recursive, and would deadlock.
    ensureSystemClasses();
    std::lock_guard lock(g_mutex);
    if (auto c = find(instance, name, false))
        return c;
    // No instance stands for the executable, as on the system.
    if (!instance)
        return find(GetModuleHandle(nullptr), name, true);
    return nullptr;
}

} // namespace lyra

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const ATOM atom = lyra::add(*wc, wc->hInstance);
    if (!atom)
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
    std::lock_guard lock(lyra::g_mutex);
    auto& list = lyra::classes();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->instance == instance && lyra::sameName((*it)->name, className)) {
            list.erase(it); // windows keep their shared copy
            return TRUE;
        }
    }
    return FALSE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc) {
    auto c = lyra::findWindowClass(instance, className);
    // The name handed back is the caller's own className pointer, so it lives only as long as the
    // caller's string.
    if (!c || !wc)
        return FALSE;
    *wc = WNDCLASS{c->style, c->proc,   c->classExtra, c->windowExtra, c->instance,
                   c->icon,  c->cursor, c->background, nullptr,        className};
    return TRUE;
}
