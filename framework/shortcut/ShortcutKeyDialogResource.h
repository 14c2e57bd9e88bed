#pragma once
// The Shortcut Key dialog's template, the same in both plug-ins' resource
// sets.

#include "platform/win32/resource/Resources.h"

namespace lyra {

const DialogResource& ShortcutKeyDialogResource(Language language);

} // namespace lyra
