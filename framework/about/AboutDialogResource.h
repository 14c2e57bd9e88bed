#pragma once
// The About box's template, the same in both plug-ins' resource sets; each
// plug-in brings its own icon (IDI_PLUGIN) and version string (IDS_VERSION).

#include "platform/win32/resource/Resources.h"

namespace lyra {

const DialogResource& AboutDialogResource(Language language);

} // namespace lyra
