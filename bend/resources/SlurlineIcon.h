#pragma once
// The pitch-bend palette's icon (IDI_PLUGIN), shown in its About box.

#include <span>

#include "platform/win32/resource/Resources.h"

namespace slurline {

std::span<const lyra::IconResource> SlurlineIcons();

} // namespace slurline
