#pragma once
// The control gallery of lyra-windemo (--gallery).

#include "platform/win32/Windows.h"

namespace demo {

// argv[1] is "--gallery"; the rest: [--lang en|ja] [--screenshot FILE].
int runGallery(int argc, char** argv, HINSTANCE instance);

} // namespace demo
