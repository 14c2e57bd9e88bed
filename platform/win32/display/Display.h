#pragma once
// A display backend: shows the desktop's screen and feeds device input.
// Headless is no backend at all (the desktop composes and tests look at the
// pixels); X11Display shows the screen in one X window.

#include "platform/win32/gdi/Surface.h"

namespace lyra {

class Display {
public:
    virtual ~Display() = default;
    // Shows the changed part of the screen (possibly nothing: a backend may
    // have its own reasons to show more).
    virtual void present(const Surface& screen, const RECT& changed) = 0;
};

} // namespace lyra
