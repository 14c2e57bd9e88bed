#pragma once
// The chord palette's icon (IDI_PLUGIN), shown in its About box.

#include <span>

#include "platform/win32/resource/Resources.h"

namespace strumline {

std::span<const lyra::IconResource> StrumlineIcons();

} // namespace strumline
