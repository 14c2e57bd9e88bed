#pragma once
// The font the host's own windows write with: the system's menu font, in
// the user's language (created once, never deleted: the process keeps it).

#include "platform/win32/Windows.h"

namespace lyra::host::app {

HFONT uiFont();

} // namespace lyra::host::app
