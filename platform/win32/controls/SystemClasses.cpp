#include "platform/win32/controls/SystemClasses.h"

#include <mutex>

namespace lyra {

namespace {

// One row per control: the function that registers its class through
// registerSystemClass (window/WindowClass.h). Keep the rows in the order the
// controls' folders are listed in docs/window-system.md.
using RegisterFn = ATOM (*)();
constexpr RegisterFn kSystemClasses[] = {
    nullptr, // placeholder so the table is never empty; skipped below
};

} // namespace

void ensureSystemClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (RegisterFn fn : kSystemClasses)
            if (fn)
                fn();
    });
}

} // namespace lyra
